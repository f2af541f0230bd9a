#include "ZuvedovIdovev/readers/sqlddlparser.h"

#include "ZuvedovIdovev/text/diagramtext.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

namespace ZuvedovIdovev::SQLDDLParser {

namespace {

using Key = ERDiagram::Attribute::Key;

struct Token
{
    enum class Kind { word, punct, literal };
    Kind kind = Kind::word;
    QString text;
};

QList<Token> tokenize(QStringView s)
{
    QList<Token> tokens;
    qsizetype i = 0;
    auto upTo = [&](QChar close) {
        const qsizetype end = s.indexOf(close, i + 1);
        const qsizetype stop = end < 0 ? s.size() : end;
        QString text = s.sliced(i + 1, stop - i - 1).toString();
        i = end < 0 ? s.size() : end + 1;
        return text;
    };
    while (i < s.size()) {
        const QChar c = s.at(i);
        const QChar next = i + 1 < s.size() ? s.at(i + 1) : QChar();
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') {
            ++i;
        } else if (c == u'-' && next == u'-') {
            const qsizetype feed = s.indexOf(u'\n', i);
            i = feed < 0 ? s.size() : feed;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = s.indexOf(u"*/", i + 2);
            i = end < 0 ? s.size() : end + 2;
        } else if (c == u'(' || c == u')' || c == u',' || c == u';' || c == u'.') {
            tokens.append({Token::Kind::punct, QString(c)});
            ++i;
        } else if (c == u'"' || c == u'`') {
            tokens.append({Token::Kind::word, upTo(c)});
        } else if (c == u'[') {
            tokens.append({Token::Kind::word, upTo(u']')});
        } else if (c == u'\'') {
            QString text;
            ++i;
            while (i < s.size()) {
                if (s.at(i) == u'\'') {
                    if (i + 1 < s.size() && s.at(i + 1) == u'\'') {
                        text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s.at(i++);
            }
            tokens.append({Token::Kind::literal, text});
        } else {
            const char32_t code = DiagramText::codePointAt(s, i);
            const qsizetype start = i;
            if (code == u'_' || QChar::isLetter(code)) {
                while (i < s.size()) {
                    const char32_t d = DiagramText::codePointAt(s, i);
                    if (d != u'_' && !QChar::isLetterOrNumber(d))
                        break;
                    i += DiagramText::codePointLength(s, i);
                }
                tokens.append({Token::Kind::word, s.sliced(start, i - start).toString()});
            } else if (QChar::isNumber(code)) {
                while (i < s.size()) {
                    const char32_t d = DiagramText::codePointAt(s, i);
                    if (d != u'.' && !QChar::isNumber(d))
                        break;
                    i += DiagramText::codePointLength(s, i);
                }
                tokens.append({Token::Kind::word, s.sliced(start, i - start).toString()});
            } else {
                i += DiagramText::codePointLength(s, i);
            }
        }
    }
    return tokens;
}

bool isPunct(const Token &token, QChar c)
{
    return token.kind == Token::Kind::punct && token.text.size() == 1 && token.text.front() == c;
}

bool isKeyword(const Token &token, QStringView keyword)
{
    return token.kind == Token::Kind::word && token.text.compare(keyword, Qt::CaseInsensitive) == 0;
}

bool isConstraintStart(const Token &token)
{
    static const QStringView keywords[] = {u"primary", u"foreign", u"unique", u"constraint",
                                           u"key", u"check", u"index", u"exclude"};
    for (QStringView keyword : keywords) {
        if (isKeyword(token, keyword))
            return true;
    }
    return false;
}

// A column written without a type ("id PRIMARY KEY", SQLite allows it) goes straight on to
// one of these.
bool isColumnConstraintStart(const Token &token)
{
    static const QStringView keywords[] = {u"constraint", u"primary", u"not",     u"null",
                                           u"unique",     u"check",   u"default", u"collate",
                                           u"references", u"generated", u"as"};
    for (QStringView keyword : keywords) {
        if (isKeyword(token, keyword))
            return true;
    }
    return false;
}

using Item = QList<Token>;

struct Table
{
    QList<ERDiagram::Attribute> attributes;
    QHash<QString, qsizetype> index;
    QList<std::pair<QString, QString>> references;
};

class SQLDDLImpl
{
public:
    explicit SQLDDLImpl(QList<Token> tokens) : m_t(std::move(tokens)) {}

    std::optional<ERDiagram> run()
    {
        while (m_i < m_t.size()) {
            if (!isKeyword(m_t.at(m_i), u"create")) {
                ++m_i;
                continue;
            }
            ++m_i;
            while (m_i < m_t.size()
                   && (isKeyword(m_t.at(m_i), u"global") || isKeyword(m_t.at(m_i), u"local")
                       || isKeyword(m_t.at(m_i), u"temp") || isKeyword(m_t.at(m_i), u"temporary")
                       || isKeyword(m_t.at(m_i), u"unlogged")))
                ++m_i;
            if (m_i < m_t.size() && isKeyword(m_t.at(m_i), u"table")) {
                ++m_i;
                tableDefinition();
            }
        }
        if (m_entities.isEmpty())
            return std::nullopt;
        ERDiagram diagram;
        const QSet<QString> defined(m_order.cbegin(), m_order.cend());
        for (const ERDiagram::Relation &relation : std::as_const(m_relations)) {
            if (defined.contains(relation.from) && defined.contains(relation.to))
                diagram.relations.append(relation);
        }
        if (diagram.relations.size() > maxRelations)
            return std::nullopt;
        for (const QString &name : std::as_const(m_order))
            diagram.entities.append(m_entities.value(name));
        return diagram;
    }

private:
    bool at(qsizetype index, QChar punct) const
    {
        return index < m_t.size() && isPunct(m_t.at(index), punct);
    }

    // A possibly qualified name: its last part is the table's name.
    QString qualifiedName()
    {
        QString name = m_t.at(m_i++).text;
        while (at(m_i, u'.') && m_i + 1 < m_t.size() && m_t.at(m_i + 1).kind == Token::Kind::word) {
            name = m_t.at(m_i + 1).text;
            m_i += 2;
        }
        return name;
    }

    // Past the statement's ";", or up to the next CREATE when the ";" is missing.
    void skipStatement()
    {
        while (m_i < m_t.size()) {
            if (isPunct(m_t.at(m_i), u';')) {
                ++m_i;
                return;
            }
            if (isKeyword(m_t.at(m_i), u"create"))
                return;
            ++m_i;
        }
    }

    void tableDefinition()
    {
        while (m_i < m_t.size()
               && (isKeyword(m_t.at(m_i), u"if") || isKeyword(m_t.at(m_i), u"not")
                   || isKeyword(m_t.at(m_i), u"exists")))
            ++m_i;
        if (m_i >= m_t.size() || m_t.at(m_i).kind != Token::Kind::word)
            return;
        const QString name = qualifiedName();
        if (!at(m_i, u'(')) {
            skipStatement();
            return;
        }
        ++m_i;
        QList<Item> items{Item{}};
        int depth = 1;
        while (m_i < m_t.size()) {
            const Token &token = m_t.at(m_i);
            if (isPunct(token, u'(')) {
                ++depth;
            } else if (isPunct(token, u')')) {
                if (depth == 1) {
                    ++m_i;
                    break;
                }
                --depth;
            } else if (isPunct(token, u',') && depth == 1) {
                items.append(Item{});
                ++m_i;
                continue;
            }
            items.last().append(token);
            ++m_i;
        }
        skipStatement();
        Table table;
        for (const Item &item : std::as_const(items)) {
            if (item.isEmpty())
                continue;
            if (isConstraintStart(item.first()))
                tableConstraint(item, table);
            else
                column(item, table);
        }
        if (!m_entities.contains(name))
            m_order.append(name);
        m_entities.insert(name, ERDiagram::Entity{name, table.attributes});
        for (const auto &[columnName, referenced] : std::as_const(table.references))
            addRelation(referenced, name);
    }

    // Past a "(" group starting at `index`; the index after its ")".
    qsizetype pastGroup(const Item &item, qsizetype index) const
    {
        int depth = 0;
        for (; index < item.size(); ++index) {
            if (isPunct(item.at(index), u'('))
                ++depth;
            else if (isPunct(item.at(index), u')') && --depth == 0)
                return index + 1;
        }
        return item.size();
    }

    // A referenced table name at `index`, qualified or not; `index` moves past it.
    std::optional<QString> referencedName(const Item &item, qsizetype &index) const
    {
        if (index >= item.size() || item.at(index).kind != Token::Kind::word)
            return std::nullopt;
        QString name = item.at(index++).text;
        while (index + 1 < item.size() && isPunct(item.at(index), u'.')
               && item.at(index + 1).kind == Token::Kind::word) {
            name = item.at(index + 1).text;
            index += 2;
        }
        return name;
    }

    static void addKey(ERDiagram::Attribute &attribute, Key key)
    {
        if (!attribute.keys.contains(key))
            attribute.keys.append(key);
    }

    void column(const Item &item, Table &table)
    {
        if (item.first().kind != Token::Kind::word)
            return;
        const QString name = item.first().text;
        QString type;
        qsizetype scan = item.size();
        if (item.size() >= 2) {
            if (item.at(1).kind != Token::Kind::word || isColumnConstraintStart(item.at(1))) {
                scan = 1;
            } else {
                type = item.at(1).text;
                if (item.size() > 2) {
                    if (isPunct(item.at(2), u'(')) {
                        const qsizetype end = pastGroup(item, 2);
                        const bool closed = end <= item.size() && isPunct(item.at(end - 1), u')');
                        for (qsizetype k = 2; k < end; ++k)
                            type += item.at(k).text;
                        scan = closed ? end : item.size();
                    } else {
                        scan = 2;
                    }
                }
            }
        }
        QList<Key> keys;
        for (qsizetype k = scan; k < item.size(); ++k) {
            const Token &token = item.at(k);
            if (isKeyword(token, u"primary")) {
                keys.append(Key::primary);
                if (k + 1 < item.size() && isKeyword(item.at(k + 1), u"key"))
                    ++k;
            } else if (isKeyword(token, u"unique")) {
                keys.append(Key::unique);
            } else if (isKeyword(token, u"references")) {
                qsizetype next = k + 1;
                const std::optional<QString> referenced = referencedName(item, next);
                if (!referenced)
                    continue;
                if (next < item.size() && isPunct(item.at(next), u'('))
                    next = pastGroup(item, next);
                k = next - 1;
                keys.append(Key::foreign);
                table.references.append({name, *referenced});
            }
        }
        if (const auto found = table.index.constFind(name); found != table.index.constEnd()) {
            ERDiagram::Attribute &attribute = table.attributes[*found];
            if (attribute.type.isEmpty())
                attribute.type = type;
            for (Key key : std::as_const(keys))
                addKey(attribute, key);
            return;
        }
        table.index.insert(name, table.attributes.size());
        table.attributes.append(ERDiagram::Attribute{type, name, keys});
    }

    // The words of a "(" list at `index` up to its ")"; nothing when the list is not there.
    std::optional<QList<QString>> nameList(const Item &item, qsizetype &index, bool needClose) const
    {
        if (index >= item.size() || !isPunct(item.at(index), u'('))
            return std::nullopt;
        QList<QString> names;
        for (++index; index < item.size(); ++index) {
            if (isPunct(item.at(index), u')')) {
                ++index;
                return names;
            }
            if (item.at(index).kind == Token::Kind::word)
                names.append(item.at(index).text);
        }
        if (needClose)
            return std::nullopt;
        return names;
    }

    void markKnown(Table &table, const QList<QString> &names, Key key)
    {
        for (const QString &name : names) {
            if (const auto found = table.index.constFind(name); found != table.index.constEnd())
                addKey(table.attributes[*found], key);
        }
    }

    void tableConstraint(const Item &item, Table &table)
    {
        qsizetype k = 0;
        if (isKeyword(item.first(), u"constraint")) {
            if (item.size() == 1)
                return;
            if (item.at(1).kind == Token::Kind::word) {
                if (item.size() < 3)
                    return;
                k = 2;
            } else {
                k = 1;
            }
        }
        if (item.at(k).kind != Token::Kind::word)
            return;
        if (isKeyword(item.at(k), u"primary")) {
            ++k;
            if (k < item.size() && isKeyword(item.at(k), u"key"))
                ++k;
            if (const auto names = nameList(item, k, false))
                markKnown(table, *names, Key::primary);
        } else if (isKeyword(item.at(k), u"unique")) {
            ++k;
            if (const auto names = nameList(item, k, false))
                markKnown(table, *names, Key::unique);
        } else if (isKeyword(item.at(k), u"foreign")) {
            ++k;
            if (k < item.size() && isKeyword(item.at(k), u"key"))
                ++k;
            const auto names = nameList(item, k, true);
            if (!names)
                return;
            if (k >= item.size() || !isKeyword(item.at(k), u"references"))
                return;
            ++k;
            const std::optional<QString> referenced = referencedName(item, k);
            if (!referenced || names->isEmpty())
                return;
            markKnown(table, *names, Key::foreign);
            for (const QString &name : *names)
                table.references.append({name, *referenced});
        }
    }

    void addRelation(const QString &referenced, const QString &table)
    {
        if (referenced == table)
            return;
        const QString key = referenced + u"->" + table;
        if (m_relSeen.contains(key))
            return;
        m_relSeen.insert(key);
        m_relations.append({referenced, table, ERDiagram::Cardinality::one,
                            ERDiagram::Cardinality::zeroOrMore, QString(), false});
    }

    QList<Token> m_t;
    qsizetype m_i = 0;
    QHash<QString, ERDiagram::Entity> m_entities;
    QList<QString> m_order;
    QList<ERDiagram::Relation> m_relations;
    QSet<QString> m_relSeen;
};

} // namespace

std::optional<ERDiagram> parse(QStringView text)
{
    const QString source = DiagramText::normalizedSource(text);
    if (DiagramText::characterCount(source) > maxTextSize)
        return std::nullopt;
    QList<Token> tokens = tokenize(source);
    if (tokens.isEmpty())
        return std::nullopt;
    return SQLDDLImpl(std::move(tokens)).run();
}

} // namespace ZuvedovIdovev::SQLDDLParser
