// The reply-message operations driven by a running turn's runtime events.

#include "Vostrel/agents/agentjson.h"
#include "Vostrel/agents/agentmessage.h"

#include "runtime/runtimeapproval.h"
#include "runtime/runtimeitem.h"

namespace Vostrel {

namespace {

AgentMessage::Part *findPart(QList<AgentMessage::Part> &parts, const QString &id)
{
    for (AgentMessage::Part &part : parts) {
        if (part.id == id)
            return &part;
    }
    return nullptr;
}

AgentMessage::Part newPart(const QString &id, AgentMessage::Part::Kind kind, AgentMessage::Part::Status status)
{
    AgentMessage::Part part;
    part.id = id;
    part.kind = kind;
    part.status = status;
    return part;
}

} // namespace

std::optional<AgentMessage::Part::Kind> agentMessagePartKind(const AgentRuntime::RuntimeItem &item)
{
    using Item = AgentRuntime::RuntimeItem::Kind;
    using Kind = AgentMessage::Part::Kind;
    switch (item.kind) {
    case Item::message: return Kind::text;
    case Item::reasoning: return Kind::reasoning;
    case Item::read: return Kind::read;
    case Item::edit: return Kind::edit;
    case Item::list: return Kind::list;
    case Item::search: return Kind::search;
    case Item::plan: return Kind::plan;
    case Item::command: return Kind::command;
    case Item::webSearch: return Kind::webSearch;
    case Item::webFetch: return Kind::webFetch;
    case Item::tool: return Kind::tool;
    case Item::subagent: return Kind::agent;
    case Item::image: return Kind::imageGeneration;
    case Item::status: return std::nullopt;
    }
    return std::nullopt;
}

void AgentMessage::appendDelta(const QString &text, const QString &partId, Part::Kind kind)
{
    if (Part *part = findPart(parts, partId)) {
        part->text += text;
        return;
    }
    Part part = newPart(partId, kind, Part::Status::inProgress);
    part.text = text;
    parts.append(part);
}

void AgentMessage::applyItem(const AgentRuntime::RuntimeItem &item, bool completed)
{
    const std::optional<Part::Kind> kind = agentMessagePartKind(item);
    if (!kind)
        return;
    Part *part = findPart(parts, item.id);
    if (!part) {
        parts.append(newPart(item.id, *kind, Part::Status::inProgress));
        part = &parts.last();
    }
    if (item.text && !item.text->isEmpty())
        part->text = *item.text;
    if (item.subject)
        part->input = item.subject;
    if (item.output)
        part->output = item.output;
    if (item.exitCode)
        part->exitCode = item.exitCode;
    if (item.parentId)
        part->parentId = item.parentId;
    if (completed && part->status != Part::Status::denied)
        part->status = part->exitCode && *part->exitCode != 0 ? Part::Status::failed : Part::Status::completed;
}

QString AgentMessage::addApproval(const AgentRuntime::RuntimeApproval &approval)
{
    const QString key = AgentJson::uuidText(approval.id()).toUpper();
    if (approval.itemId()) {
        if (Part *part = findPart(parts, *approval.itemId())) {
            part->status = Part::Status::approvalRequested;
            part->approvalId = key;
            return key;
        }
    }
    Part part = newPart(key, Part::Kind::tool, Part::Status::approvalRequested);
    part.input = approval.title();
    part.approvalId = key;
    parts.append(part);
    return key;
}

} // namespace Vostrel
