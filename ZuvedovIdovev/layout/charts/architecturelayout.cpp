#include "ZuvedovIdovev/layout/charts/architecturelayout.h"

#include "ZuvedovIdovev/scene/diagramtextscale.h"

#include <algorithm>
#include <memory>
#include <vector>
#include <cmath>
#include <limits>

namespace ZuvedovIdovev::DiagramLayoutEngine {

using Side = ArchitectureDiagram::Side;

std::pair<double, double> architectureIconOffsets()
{
    const double s = effectiveTextScale();
    return {5 * s, 9 * s};
}

ServiceGrid gridServices(const QList<ArchitectureDiagram::Service> &services,
                         const TextMeasure &measure, const QPointF &origin, double junctionSide,
                         double rowHeight, double gap)
{
    ServiceGrid grid;
    if (services.isEmpty())
        return grid;
    const double s = effectiveTextScale();
    QList<QSizeF> sizes;
    double cellWidth = 0;
    for (const ArchitectureDiagram::Service &service : services) {
        QSizeF size(junctionSide, junctionSide);
        if (!service.isJunction)
            size = QSizeF(std::min(std::max(measure(service.label, 12).width() + 22, 68.0), 168 * s),
                          rowHeight);
        sizes.append(size);
        cellWidth = std::max(cellWidth, size.width());
    }
    const qsizetype n = services.size();
    const qsizetype columns = std::max<qsizetype>(qsizetype(std::ceil(std::sqrt(double(n)))), 1);
    const qsizetype rows = (n + columns - 1) / columns;
    for (qsizetype i = 0; i < n; ++i) {
        const double column = double(i % columns);
        const double row = double(i / columns);
        const QSizeF &size = sizes[i];
        grid.frames.insert(services[i].id,
                           QRectF(origin.x() + column * (cellWidth + gap) + (cellWidth - size.width()) / 2,
                                  origin.y() + row * (rowHeight + gap) + (rowHeight - size.height()) / 2,
                                  size.width(), size.height()));
    }
    grid.size = {double(columns) * cellWidth + double(columns - 1) * gap,
                 double(rows) * rowHeight + double(rows - 1) * gap};
    return grid;
}

Side facingSide(const QRectF &box, const QRectF &other)
{
    const double dx = other.center().x() - box.center().x();
    const double dy = other.center().y() - box.center().y();
    if (std::abs(dx) >= std::abs(dy))
        return dx >= 0 ? Side::right : Side::left;
    return dy >= 0 ? Side::bottom : Side::top;
}

namespace {

// Buckets of obstacles over a uniform grid, so that a move is checked only against the
// obstacles near it rather than against every box of the diagram.
class ObstacleIndex
{
public:
    explicit ObstacleIndex(const QList<QRectF> &obstacles) : m_obstacles(obstacles)
    {
        if (obstacles.isEmpty())
            return;
        double left = std::numeric_limits<double>::max();
        double top = std::numeric_limits<double>::max();
        double right = -left;
        double bottom = -top;
        double extent = 0;
        for (const QRectF &rect : obstacles) {
            left = std::min(left, rect.left());
            top = std::min(top, rect.top());
            right = std::max(right, rect.right());
            bottom = std::max(bottom, rect.bottom());
            extent += rect.width() + rect.height();
        }
        m_origin = {left, top};
        m_cell = std::max(extent / double(2 * obstacles.size()), 1.0);
        m_columns = qsizetype((right - left) / m_cell) + 1;
        m_rows = qsizetype((bottom - top) / m_cell) + 1;
        m_buckets.resize(m_columns * m_rows);
        for (qsizetype i = 0; i < obstacles.size(); ++i) {
            const QRectF &rect = obstacles[i];
            for (qsizetype row = rowOf(rect.top()); row <= rowOf(rect.bottom()); ++row) {
                for (qsizetype column = columnOf(rect.left()); column <= columnOf(rect.right());
                     ++column)
                    m_buckets[row * m_columns + column].append(i);
            }
        }
    }

    // Whether the axis-parallel segment runs through the inside of an obstacle; running along a
    // border is allowed.
    bool blocks(const QPointF &a, const QPointF &b) const
    {
        if (m_buckets.isEmpty())
            return false;
        constexpr double tolerance = 0.001;
        const double lowX = std::min(a.x(), b.x());
        const double highX = std::max(a.x(), b.x());
        const double lowY = std::min(a.y(), b.y());
        const double highY = std::max(a.y(), b.y());
        const bool vertical = lowX == highX;
        for (qsizetype row = rowOf(lowY); row <= rowOf(highY); ++row) {
            for (qsizetype column = columnOf(lowX); column <= columnOf(highX); ++column) {
                for (const qsizetype i : m_buckets[row * m_columns + column]) {
                    const QRectF &rect = m_obstacles[i];
                    if (vertical) {
                        if (rect.left() + tolerance < lowX && lowX < rect.right() - tolerance
                            && highY > rect.top() + tolerance && lowY < rect.bottom() - tolerance)
                            return true;
                    } else {
                        if (rect.top() + tolerance < lowY && lowY < rect.bottom() - tolerance
                            && highX > rect.left() + tolerance && lowX < rect.right() - tolerance)
                            return true;
                    }
                }
            }
        }
        return false;
    }

private:
    qsizetype columnOf(double x) const
    {
        return std::clamp<qsizetype>(qsizetype(std::floor((std::clamp(x, m_origin.x(), m_origin.x()
                                                                          + double(m_columns) * m_cell)
                                                           - m_origin.x()) / m_cell)),
                                     0, m_columns - 1);
    }
    qsizetype rowOf(double y) const
    {
        return std::clamp<qsizetype>(qsizetype(std::floor((std::clamp(y, m_origin.y(), m_origin.y()
                                                                          + double(m_rows) * m_cell)
                                                           - m_origin.y()) / m_cell)),
                                     0, m_rows - 1);
    }

    QList<QRectF> m_obstacles;
    QPointF m_origin;
    double m_cell = 1;
    qsizetype m_columns = 0;
    qsizetype m_rows = 0;
    QList<QList<qsizetype>> m_buckets;
};

// A binary min-heap of (priority, state) whose tie-breaking is part of the route's definition:
// equal priorities never swap.
class StateHeap
{
public:
    bool isEmpty() const { return m_items.isEmpty(); }

    void push(double priority, qint64 state)
    {
        m_items.append({priority, state});
        qsizetype i = m_items.size() - 1;
        while (i > 0) {
            const qsizetype parent = (i - 1) / 2;
            if (!(m_items[i].first < m_items[parent].first))
                break;
            std::swap(m_items[i], m_items[parent]);
            i = parent;
        }
    }

    std::pair<double, qint64> pop()
    {
        const std::pair<double, qint64> root = m_items.first();
        m_items.first() = m_items.last();
        m_items.removeLast();
        qsizetype i = 0;
        const qsizetype size = m_items.size();
        while (true) {
            const qsizetype left = 2 * i + 1;
            const qsizetype right = left + 1;
            if (left >= size)
                break;
            qsizetype child = left;
            if (right < size && m_items[right].first < m_items[left].first)
                child = right;
            if (!(m_items[child].first < m_items[i].first))
                break;
            std::swap(m_items[i], m_items[child]);
            i = child;
        }
        return root;
    }

private:
    QList<std::pair<double, qint64>> m_items;
};

} // namespace

namespace {

// The best cost and the previous state of each state one search reached, in an open-addressing
// table that serves every search of a diagram: a route's search touches a few hundred states,
// so a small table that stays in cache beats arrays over every crossing of the diagram. Entries
// of an earlier search are told apart by a generation number instead of clearing the table.
class StateTable
{
public:
    // Makes the table empty and able to hold this many states without growing.
    void reset(qsizetype states)
    {
        ++m_generation;
        qsizetype capacity = 64;
        while (capacity < 2 * states)
            capacity *= 2;
        if (capacity > qsizetype(m_slots.size()) || m_generation == 0) {
            m_slots.assign(std::size_t(std::max(capacity, qsizetype(m_slots.size()))), Slot{});
            m_generation = 1;
        }
        m_mask = quint64(m_slots.size()) - 1;
        m_count = 0;
    }

    const double *best(qint64 state) const
    {
        const Slot *slot = find(state);
        return slot->generation == m_generation ? &slot->best : nullptr;
    }

    qint64 previous(qint64 state) const
    {
        const Slot *slot = find(state);
        return slot->generation == m_generation ? slot->previous : -1;
    }

    void record(qint64 state, double cost, qint64 from)
    {
        Slot *slot = const_cast<Slot *>(find(state));
        if (slot->generation != m_generation) {
            // Keep the load under a half, so probes stay short.
            if (2 * (m_count + 1) > qsizetype(m_slots.size())) {
                grow();
                slot = const_cast<Slot *>(find(state));
            }
            ++m_count;
            slot->generation = m_generation;
            slot->state = state;
        }
        slot->best = cost;
        slot->previous = from;
    }

private:
    struct Slot
    {
        qint64 state = 0;
        qint64 previous = -1;
        double best = 0;
        quint32 generation = 0;
    };

    // The slot holding the state, or the empty slot where it would go.
    const Slot *find(qint64 state) const
    {
        quint64 at = (quint64(state) * 0x9E3779B97F4A7C15ull >> 17) & m_mask;
        while (m_slots[at].generation == m_generation && m_slots[at].state != state)
            at = (at + 1) & m_mask;
        return &m_slots[at];
    }

    void grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        const quint32 generation = m_generation;
        m_slots.assign(old.size() * 2, Slot{});
        m_mask = quint64(m_slots.size()) - 1;
        m_generation = 1;
        m_count = 0;
        for (const Slot &slot : old) {
            if (slot.generation == generation)
                record(slot.state, slot.best, slot.previous);
        }
    }

    std::vector<Slot> m_slots;
    quint64 m_mask = 0;
    qsizetype m_count = 0;
    quint32 m_generation = 0;
};

// The search of routeAroundBoxes over one diagram's obstacles. The obstacle index, the obstacle
// lines and the state table are made once and serve every edge.
class Router
{
public:
    explicit Router(const QList<QRectF> &obstacles) : m_index(obstacles)
    {
        for (const QRectF &rect : obstacles) {
            m_baseXs.append(rect.left());
            m_baseXs.append(rect.right());
            m_baseYs.append(rect.top());
            m_baseYs.append(rect.bottom());
        }
        sortUnique(m_baseXs);
        sortUnique(m_baseYs);
    }

    // The route when a straight line or exactly one of the two one-bend routes is free: the
    // search would find it as the one cheapest route. Only the corners are given; the search's
    // route has every crossing on the way, which tidying removes.
    std::optional<QList<QPointF>> obviousRoute(const QPointF &start, const QPointF &goal) const
    {
        if (start.x() == goal.x() || start.y() == goal.y()) {
            if (!m_index.blocks(start, goal))
                return QList<QPointF>{start, goal};
            return std::nullopt;
        }
        const QPointF horizontalFirst(goal.x(), start.y());
        const QPointF verticalFirst(start.x(), goal.y());
        const bool horizontalFree = !m_index.blocks(start, horizontalFirst)
                                    && !m_index.blocks(horizontalFirst, goal);
        const bool verticalFree = !m_index.blocks(start, verticalFirst)
                                  && !m_index.blocks(verticalFirst, goal);
        if (horizontalFree == verticalFree)
            return std::nullopt;
        return QList<QPointF>{start, horizontalFree ? horizontalFirst : verticalFirst, goal};
    }

    std::optional<QList<QPointF>> route(const QPointF &start, const QPointF &goal,
                                        qsizetype expansionBudget)
    {
        const QList<double> xs = withLines(m_baseXs, start.x(), goal.x());
        const QList<double> ys = withLines(m_baseYs, start.y(), goal.y());
        const qint64 nx = xs.size();
        const qint64 ny = ys.size();
        // Each expansion records at most four states; the table grows if a search needs more.
        m_states.reset(std::min<qsizetype>(4 * expansionBudget + 1, qsizetype(1) << 16));

        const auto indexOf = [](const QList<double> &lines, double value) {
            return qint64(std::lower_bound(lines.cbegin(), lines.cend(), value) - lines.cbegin());
        };
        const qint64 goalCrossing = indexOf(ys, goal.y()) * nx + indexOf(xs, goal.x());
        const qint64 startState = (indexOf(ys, start.y()) * nx + indexOf(xs, start.x())) * 3;
        const auto heuristic = [&](qint64 crossing) {
            return std::abs(xs[crossing % nx] - goal.x()) + std::abs(ys[crossing / nx] - goal.y());
        };

        enum Direction { none = 0, horizontal = 1, vertical = 2 };
        StateHeap heap;
        m_states.record(startState, 0, -1);
        heap.push(heuristic(startState / 3), startState);
        qsizetype expansions = 0;
        while (!heap.isEmpty()) {
            const qint64 state = heap.pop().second;
            const qint64 crossing = state / 3;
            if (crossing == goalCrossing) {
                QList<QPointF> route;
                for (qint64 at = state; at >= 0; at = m_states.previous(at))
                    route.prepend({xs[(at / 3) % nx], ys[(at / 3) / nx]});
                return route;
            }
            if (++expansions > expansionBudget)
                return std::nullopt;
            const double cost = *m_states.best(state);
            const int direction = int(state % 3);
            const qint64 xi = crossing % nx;
            const qint64 yi = crossing / nx;
            const QPointF here(xs[xi], ys[yi]);
            const std::pair<qint64, qint64> moves[] = {{xi - 1, yi}, {xi + 1, yi}, {xi, yi - 1},
                                                       {xi, yi + 1}};
            for (const auto &[mx, my] : moves) {
                if (mx < 0 || mx >= nx || my < 0 || my >= ny)
                    continue;
                const QPointF there(xs[mx], ys[my]);
                const int moveDirection = my == yi ? horizontal : vertical;
                const double length = std::abs(there.x() - here.x()) + std::abs(there.y() - here.y());
                const double next = cost + length
                                    + (direction != none && direction != moveDirection ? 14 : 0);
                const qint64 nextCrossing = my * nx + mx;
                const qint64 nextState = nextCrossing * 3 + moveDirection;
                const double *known = m_states.best(nextState);
                if (known && !(next < *known))
                    continue;
                if (m_index.blocks(here, there))
                    continue;
                m_states.record(nextState, next, state);
                heap.push(next + heuristic(nextCrossing), nextState);
            }
        }
        return std::nullopt;
    }

private:
    static void sortUnique(QList<double> &lines)
    {
        std::sort(lines.begin(), lines.end());
        lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    }

    static QList<double> withLines(const QList<double> &base, double a, double b)
    {
        QList<double> lines = base;
        for (const double value : {a, b}) {
            const auto at = std::lower_bound(lines.begin(), lines.end(), value);
            if (at == lines.end() || *at != value)
                lines.insert(at, value);
        }
        return lines;
    }

    ObstacleIndex m_index;
    QList<double> m_baseXs;
    QList<double> m_baseYs;
    StateTable m_states;
};

} // namespace

std::optional<QList<QPointF>> routeAroundBoxes(const QList<QRectF> &obstacles, const QPointF &start,
                                               const QPointF &goal, qsizetype expansionBudget)
{
    return Router(obstacles).route(start, goal, expansionBudget);
}

namespace {

QPointF anchorOf(const QRectF &frame, Side side)
{
    switch (side) {
    case Side::left: return {frame.left(), frame.center().y()};
    case Side::right: return {frame.right(), frame.center().y()};
    case Side::top: return {frame.center().x(), frame.top()};
    case Side::bottom: return {frame.center().x(), frame.bottom()};
    }
    return frame.center();
}

QPointF stubOf(const QRectF &frame, Side side)
{
    const QPointF anchor = anchorOf(frame, side);
    switch (side) {
    case Side::left: return anchor + QPointF(-10, 0);
    case Side::right: return anchor + QPointF(10, 0);
    case Side::top: return anchor + QPointF(0, -10);
    case Side::bottom: return anchor + QPointF(0, 10);
    }
    return anchor;
}

} // namespace

ArchitectureLayout placeArchitecture(const ArchitectureDiagram &diagram, const TextMeasure &measure,
                                     double scale, std::optional<double> nodeGap,
                                     std::optional<double> margin)
{
    const double s = effectiveTextScale();
    const double inset = 16 * scale;
    const double m = margin.value_or(16 * scale);
    const double g = nodeGap.value_or(30 * scale);
    const double titleBand = 22 * s;
    const double rowHeight = 54 * s;
    const double rowLimit = 780 * s;
    constexpr double junctionSide = 16;

    QHash<QString, QList<ArchitectureDiagram::Service>> membersOf;
    QSet<QString> groupIDs;
    for (const ArchitectureDiagram::Group &group : diagram.groups)
        groupIDs.insert(group.id);
    QList<ArchitectureDiagram::Service> ungrouped;
    for (const ArchitectureDiagram::Service &service : diagram.services) {
        if (service.group && groupIDs.contains(*service.group))
            membersOf[*service.group].append(service);
        else
            ungrouped.append(service);
    }

    ArchitectureLayout layout;
    QHash<QString, QRectF> frames;
    QHash<QString, int> colorOf;
    double x = m;
    double y = m;
    double rowExtent = 0;
    double rightExtent = m;
    const auto keep = [&](const ServiceGrid &grid, const QList<ArchitectureDiagram::Service> &members,
                          int colorIndex) {
        for (const ArchitectureDiagram::Service &service : members) {
            frames.insert(service.id, grid.frames.value(service.id));
            colorOf.insert(service.id, colorIndex);
        }
    };
    for (qsizetype gi = 0; gi < diagram.groups.size(); ++gi) {
        const ArchitectureDiagram::Group &group = diagram.groups[gi];
        const QList<ArchitectureDiagram::Service> members = membersOf.value(group.id);
        const QSizeF gridSize = gridServices(members, measure, {0, 0}, junctionSide, rowHeight, g).size;
        const double titleWidth = measure(group.label, 10.5).width() + 20;
        const double boxWidth = 2 * inset + std::max(titleWidth, gridSize.width());
        const double boxHeight = inset + titleBand + gridSize.height() + inset;
        if (x + boxWidth > m + rowLimit && x > m) {
            y += rowExtent + g;
            x = m;
            rowExtent = 0;
        }
        keep(gridServices(members, measure, {x + inset, y + titleBand + inset}, junctionSide,
                          rowHeight, g),
             members, int(gi));
        layout.groups.append({QRectF(x, y, boxWidth, boxHeight),
                              QPointF(x + inset, y + titleBand / 2 + 3), group.label, group.icon,
                              int(gi)});
        rowExtent = std::max(rowExtent, boxHeight);
        rightExtent = std::max(rightExtent, x + boxWidth);
        x += boxWidth + g;
    }
    if (!ungrouped.isEmpty()) {
        const QSizeF gridSize = gridServices(ungrouped, measure, {0, 0}, junctionSide, rowHeight, g).size;
        if (x + gridSize.width() > m + rowLimit && x > m) {
            y += rowExtent + g;
            x = m;
            rowExtent = 0;
        }
        keep(gridServices(ungrouped, measure, {x, y + titleBand}, junctionSide, rowHeight, g),
             ungrouped, int(diagram.groups.size()));
        rightExtent = std::max(rightExtent, x + gridSize.width());
        rowExtent = std::max(rowExtent, titleBand + gridSize.height());
    }

    QList<QRectF> obstacles;
    for (const ArchitectureDiagram::Service &service : diagram.services) {
        const auto frame = frames.constFind(service.id);
        if (frame == frames.cend())
            continue;
        layout.services.append({*frame, service.label, service.icon, service.isJunction,
                                colorOf.value(service.id)});
        obstacles.append(frame->adjusted(-9, -9, 9, 9));
    }

    // A group's title is text: routes go around it as around a service.
    for (const ArchitectureLayout::GroupBox &group : std::as_const(layout.groups)) {
        if (group.label.isEmpty())
            continue;
        const double icon = group.icon.isEmpty() ? 0 : 14;
        obstacles.append(QRectF(group.titleOrigin.x() + icon, group.titleOrigin.y() - 7,
                                measure(group.label, 10.5).width(), 14)
                             .adjusted(-3, -3, 3, 3));
    }

    Router router(obstacles);
    const qsizetype routedEdges = std::max<qsizetype>(diagram.edges.size(), 1);
    const qsizetype edgeBudget = std::clamp<qsizetype>(diagramRouteExpansionBudget / routedEdges,
                                                       minimumRouteExpansionBudget,
                                                       defaultRouteExpansionBudget);
    for (const ArchitectureDiagram::Edge &edge : diagram.edges) {
        const auto from = frames.constFind(edge.from);
        const auto to = frames.constFind(edge.to);
        if (from == frames.cend() || to == frames.cend())
            continue;
        const Side sourceSide = edge.fromSide.value_or(facingSide(*from, *to));
        const Side targetSide = edge.toSide.value_or(facingSide(*to, *from));
        const QPointF sourceAnchor = anchorOf(*from, sourceSide);
        const QPointF targetAnchor = anchorOf(*to, targetSide);
        const QPointF sourceStub = stubOf(*from, sourceSide);
        const QPointF targetStub = stubOf(*to, targetSide);
        QList<QPointF> points;
        std::optional<QList<QPointF>> route = router.obviousRoute(sourceStub, targetStub);
        if (!route)
            route = router.route(sourceStub, targetStub, edgeBudget);
        if (route && route->size() >= 2) {
            points.append(sourceAnchor);
            points += *route;
            points.append(targetAnchor);
        } else {
            const bool sideways = sourceSide == Side::left || sourceSide == Side::right;
            const QPointF corner = sideways ? QPointF(targetStub.x(), sourceStub.y())
                                            : QPointF(sourceStub.x(), targetStub.y());
            points = {sourceAnchor, sourceStub, corner, targetStub, targetAnchor};
        }
        layout.edges.append({tidyPolyline(points), edge.arrow});
    }

    layout.size = {std::min(std::max(rightExtent + m, 140.0), 3900.0),
                   std::min(std::max(y + rowExtent + m, 100.0), 3900.0)};
    return layout;
}

ArchitectureLayout layoutArchitecture(const ArchitectureDiagram &diagram, const TextMeasure &measure,
                                      const DiagramSpacing &spacing)
{
    const double current = DiagramTextScale::current();
    if (!(spacing.textScale() == current)) {
        DiagramTextScale::Binding binding(spacing.textScale());
        if (spacing.textScale() != 1) {
            const double factor = spacing.textScale();
            const TextMeasure scaled = [&measure, factor](const QString &text, double fontSize) {
                return scaledMeasure(measure, text, fontSize, factor);
            };
            return placeArchitecture(diagram, scaled, spacing.scale(), spacing.nodeGap(), spacing.margin());
        }
        return placeArchitecture(diagram, measure, spacing.scale(), spacing.nodeGap(), spacing.margin());
    }
    return placeArchitecture(diagram, measure, spacing.scale(), spacing.nodeGap(), spacing.margin());
}

} // namespace ZuvedovIdovev::DiagramLayoutEngine
