#pragma once

#include <QtCore/QHashFunctions>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>

namespace ZuvedovIdovev {

// A parsed diagram: its kind and the one model of that kind. The model is held immutably behind
// a type-erased box, so a new kind needs only its model type and grammar, not a change here.
// Equal when the kinds are equal and the models are equal; hashing feeds the kind's index, then
// the model.
class MermaidDiagram
{
public:
    enum class Kind {
        flowchart, sequence, pie, classDiagram, er, state, gantt, timeline, mindmap, journey,
        quadrant, packet, xychart, kanban, radar, treemap, treeView, venn, cynefin, wardley,
        ishikawa, eventModeling, swimlane, gitGraph, sankey, requirement, zenuml, c4,
        architecture, block,
    };

    template<typename Model>
    MermaidDiagram(Kind kind, Model model)
        : m_kind(kind), m_model(std::make_shared<const Box<Model>>(std::move(model)))
    {
    }

    Kind kind() const { return m_kind; }

    // The model when it is of type Model, else nullptr.
    template<typename Model>
    const Model *model() const
    {
        if (typeid(*m_model) != typeid(Box<Model>))
            return nullptr;
        return &static_cast<const Box<Model> &>(*m_model).value;
    }

    // The short human-readable name of the kind ("flowchart", "entity relationship", "C4").
    static QString typeName(Kind kind);
    QString typeName() const { return typeName(m_kind); }

    // The model's own title, for the twelve kinds whose model has one; absent for the others.
    std::optional<QString> titleText() const;

    friend bool operator==(const MermaidDiagram &a, const MermaidDiagram &b)
    {
        return a.m_kind == b.m_kind && typeid(*a.m_model) == typeid(*b.m_model)
            && a.m_model->equals(*b.m_model);
    }
    friend size_t qHash(const MermaidDiagram &diagram, size_t seed = 0)
    {
        return diagram.m_model->hash(qHashMulti(seed, static_cast<int>(diagram.m_kind)));
    }

private:
    struct Holder
    {
        virtual ~Holder() = default;
        virtual bool equals(const Holder &other) const = 0;
        virtual size_t hash(size_t seed) const = 0;
        virtual std::optional<QString> title() const = 0;
    };

    template<typename Model>
    struct Box final : Holder
    {
        explicit Box(Model model) : value(std::move(model)) {}
        bool equals(const Holder &other) const override
        {
            return value == static_cast<const Box &>(other).value;
        }
        size_t hash(size_t seed) const override { return qHash(value, seed); }
        std::optional<QString> title() const override
        {
            if constexpr (requires { value.title; }) {
                if constexpr (std::is_same_v<std::decay_t<decltype(value.title)>, QString>)
                    return value.title;
                else
                    return value.title;
            } else {
                return std::nullopt;
            }
        }
        Model value;
    };

    Kind m_kind;
    std::shared_ptr<const Holder> m_model;
};

} // namespace ZuvedovIdovev
