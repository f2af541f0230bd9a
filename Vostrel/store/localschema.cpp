#include "Vostrel/store/localschema.h"

namespace Vostrel {

namespace {

using Platform::SyncColumn;
using Platform::SyncIndex;
using Platform::SyncTable;

SyncColumn t(const char *name) { return SyncColumn::text(QString::fromLatin1(name)); }
SyncColumn i(const char *name) { return SyncColumn::integer(QString::fromLatin1(name)); }
SyncColumn r(const char *name) { return SyncColumn::real(QString::fromLatin1(name)); }

SyncIndex index(const char *name, std::initializer_list<const char *> columns)
{
    SyncIndex result{QString::fromLatin1(name), {}};
    for (const char *column : columns)
        result.columns.append({QString::fromLatin1(column), true});
    return result;
}

SyncTable table(const char *name, QList<SyncColumn> columns, QList<SyncIndex> indexes = {})
{
    return SyncTable{QString::fromLatin1(name), std::move(columns), std::move(indexes), {}};
}

} // namespace

Platform::SyncSchema makeLocalSchema()
{
    const SyncIndex workspace = index("workspace", {"workspace_id"});
    return Platform::SyncSchema({
        table("workspaces", {t("created_at"), t("created_by"), t("updated_at"), t("updated_by"), t("name"),
                             t("color"), t("image_url"), i("is_personal")}),
        table("workspace_members", {t("workspace_id"), t("user_id"), t("created_at"), t("created_by"),
                                    t("updated_at"), t("updated_by"), t("role")},
              {workspace}),
        table("workspace_invites", {t("workspace_id"), t("email"), t("role")}, {workspace}),
        table("statuses", {t("workspace_id"), t("deleted_at"), t("category"), t("name"), t("color"), t("rank"),
                           i("is_default")},
              {workspace}),
        table("notes", {t("workspace_id"), t("updated_at"), t("deleted_at"), t("parent_id"), t("list_id"),
                        t("title"), t("markdown"), t("rank")},
              {workspace}),
        table("lists", {t("workspace_id"), t("created_at"), t("created_by"), t("updated_at"), t("updated_by"),
                        t("deleted_at"), t("archived_at"), t("parent_id"), t("title"), t("notes"), t("color"),
                        t("icon"), t("cover"), t("rank"), i("show_in_analytics")},
              {workspace}),
        table("list_sections", {t("workspace_id"), t("list_id"), t("created_at"), t("created_by"), t("updated_at"),
                                t("updated_by"), t("deleted_at"), t("title"), t("rank")},
              {index("list", {"list_id"})}),
        table("tasks", {t("workspace_id"), t("created_at"), t("created_by"), t("updated_at"), t("updated_by"),
                        t("deleted_at"), t("list_id"), t("section_id"), t("title"), t("notes"), t("status_id"),
                        t("closed_at"), i("priority"), t("date"), i("has_time"), t("deadline"),
                        r("duration_seconds"), r("focused_seconds"), t("rank_in_list"), t("rank_in_date"),
                        t("recurrence"), t("recurring_task_id"), t("subtasks"), t("attachments"),
                        t("attached_note_ids"), t("location"), t("source"), t("assignee_id"), t("agent_id"),
                        t("delegated_at"), t("mcp_agent")},
              {workspace}),
        table("focus_segments", {t("workspace_id"), t("user_id"), t("created_at"), t("created_by"), t("updated_at"),
                                 t("updated_by"), t("deleted_at"), t("session_id"), t("started_at"),
                                 t("completed_at"), t("focused_task_id"), t("focused_list_id"), t("focused_title")},
              {workspace, index("session", {"session_id"})}),
        table("agents", {t("workspace_id"), t("created_at"), t("created_by"), t("updated_at"), t("updated_by"),
                         t("deleted_at"), t("archived_at"), i("is_shared"), t("name"), t("title"),
                         t("instructions"), t("avatar"), t("knowledge"), t("brain"), t("rules"), t("voice"),
                         t("rank")},
              {workspace}),
        table("profiles", {t("email"), t("first_name"), t("last_name"), t("photo_url")}),
        table("user_settings", {t("created_at"), t("updated_at"), i("parse_task_enabled"),
                                i("clarify_task_enabled"), i("notifications_enabled"), t("main_agent_id"),
                                i("reviews_agent_work"), t("preferred_harness"), t("disabled_mcp_agents"),
                                t("disabled_features"), i("triage_enabled"), t("triage_workspace_id")}),
        table("conversations", {t("user_id"), t("workspace_id"), t("created_at"), t("updated_at"), t("kind"),
                                t("title"), t("prompt"), t("last_seen_reply_id"), t("calls")}),
        table("conversation_participants", {t("conversation_id"), t("agent_id"), t("user_id"), t("workspace_id"),
                                            t("created_at"), t("updated_at")},
              {index("conversation", {"conversation_id"})}),
        table("agent_sessions", {t("agent_id"), t("user_id"), t("workspace_id"), t("created_at"), t("updated_at"),
                                 t("harness_session_id"), t("device_id")},
              {index("agent", {"agent_id"})}),
        table("agent_memories", {t("agent_id"), t("user_id"), t("workspace_id"), t("created_at"), t("updated_at"),
                                 t("items")},
              {index("agent", {"agent_id"})}),
        table("agent_routines", {t("agent_id"), t("user_id"), t("workspace_id"), t("created_at"), t("updated_at"),
                                 t("items"), t("proactivity")},
              {index("agent", {"agent_id"})}),
        table("task_activities", {t("task_id"), t("workspace_id"), t("user_id"), t("kind"), t("data"),
                                  t("created_at"), t("finished_at")},
              {workspace}),
        table("task_comments", {t("task_id"), t("workspace_id"), t("user_id"), t("agent"), t("text"),
                                t("created_at")},
              {workspace}),
        table("routine_runs", {t("routine_id"), t("agent_id"), t("user_id"), t("workspace_id"), t("created_at"),
                               t("payload")}),
        table("agent_messages", {t("conversation_id"), t("user_id"), t("created_at"), t("updated_at"), t("role"),
                                 t("parts"), t("attachments"), t("status"), t("error"), r("work_duration"),
                                 t("from_agent_id"), t("reply_to_agent_id"), t("turn_id"), t("turn_trigger"),
                                 t("activity"), t("device_id"), t("approval_answers")},
              {index("conversation", {"conversation_id", "created_at"})}),
        table("focus_sessions", {t("workspace_id"), t("user_id"), t("created_at"), t("updated_at"),
                                 t("started_at"), i("timer_seconds"), t("started_by_device"), t("session_id")}),
        table("devices", {t("user_id"), t("device_id"), t("created_at"), t("updated_at"), t("platform"), t("name"),
                          t("model"), i("remote_control"), t("push_token"), t("live_activity_start_token"),
                          t("live_activity_token"), t("live_activity_session_id")}),
        table("app_config", {t("value")}),
    });
}

} // namespace Vostrel
