#include "ZuvedovIdovev/readers/sqlddlparser.h"

#include <QtCore/QStringList>

#include <gtest/gtest.h>

using namespace ZuvedovIdovev;

namespace sqlddlparser_test {

// "table{name type PK,FK;...}; from->to" with types and keys left out when empty.
std::string describe(const ERDiagram &d)
{
    QStringList parts;
    for (const auto &e : d.entities) {
        QStringList columns;
        for (const auto &a : e.attributes) {
            QString column = a.name;
            if (!a.type.isEmpty())
                column += u' ' + a.type;
            if (!a.keys.isEmpty())
                column += u' ' + a.keyBadge();
            columns.append(column);
        }
        parts.append(e.name + u'{' + columns.join(u';') + u'}');
    }
    for (const auto &r : d.relations) {
        EXPECT_EQ(r.fromCard, ERDiagram::Cardinality::one);
        EXPECT_EQ(r.toCard, ERDiagram::Cardinality::zeroOrMore);
        EXPECT_FALSE(r.identifying);
        EXPECT_TRUE(r.label.isEmpty());
        parts.append(r.from + u"->" + r.to);
    }
    return parts.join(u"; "_qs).toStdString();
}

std::string parsed(const char *text)
{
    const auto diagram = SQLDDLParser::parse(QString::fromUtf8(text));
    return diagram ? describe(*diagram) : "none";
}

struct Case
{
    const char *text;
    const char *expected;
};

class SQLTable : public ::testing::TestWithParam<Case>
{
};

TEST_P(SQLTable, ReadsTheDiagram)
{
    EXPECT_EQ(parsed(GetParam().text), GetParam().expected) << GetParam().text;
}

const Case cases[] = {
    {"", "none"},
    {"  -- nothing\n/* here */", "none"},
    {"ALTER TABLE a ADD x int; CREATE INDEX i ON a (x);", "none"},
    {"CREATE TABLE users (id INT PRIMARY KEY, email VARCHAR(255) NOT NULL UNIQUE);",
     "users{id INT PK;email VARCHAR(255) UK}"},
    {"create temporary table if not exists `t` (x int);", "t{x int}"},
    {"CREATE TABLE m (p DECIMAL(10, 2), e ENUM('a','b'), c character varying(20));",
     "m{p DECIMAL(10,2);e ENUM(a,b);c character}"},
    {"CREATE TABLE users (id INT); CREATE TABLE orders (id INT, a INT REFERENCES users(id), b INT REFERENCES users);",
     "users{id INT}; orders{id INT;a INT FK;b INT FK}; users->orders"},
    {"CREATE TABLE tree (id INT, parent INT REFERENCES tree(id));", "tree{id INT;parent INT FK}"},
    {"CREATE TABLE o (u INT REFERENCES nowhere(id));", "o{u INT FK}"},
    {"CREATE TABLE o (u INT REFERENCES later(id)); CREATE TABLE later (id INT);",
     "o{u INT FK}; later{id INT}; later->o"},
    {"CREATE TABLE users (id INT); CREATE TABLE o (u INT REFERENCES Users(id));",
     "users{id INT}; o{u INT FK}"},
    {"CREATE TABLE t (a INT, b INT, PRIMARY KEY (a, b));", "t{a INT PK;b INT PK}"},
    {"CREATE TABLE t (PRIMARY KEY (a), a INT);", "t{a INT}"},
    {"CREATE TABLE t (a INT, UNIQUE (a));", "t{a INT UK}"},
    {"CREATE TABLE t (a INT, UNIQUE KEY (a));", "t{a INT}"},
    {"CREATE TABLE users (id INT); CREATE TABLE t (user_id INT, CONSTRAINT fk FOREIGN KEY (user_id) REFERENCES users (id));",
     "users{id INT}; t{user_id INT FK}; users->t"},
    {"CREATE TABLE users (id INT); CREATE TABLE t (user_id INT, CONSTRAINT fk FOREIGN KEY (user_id));",
     "users{id INT}; t{user_id INT}"},
    {"CREATE TABLE t (a INT, a TEXT UNIQUE, b, b INT);", "t{a INT UK;b INT}"},
    {"CREATE TABLE t (a INT); CREATE TABLE u (x INT); CREATE TABLE t (b TEXT);", "t{b TEXT}; u{x INT}"},
    {"CREATE TABLE t (key INT, check INT, index INT, ok INT);", "t{ok INT}"},
    {"CREATE TABLE t (id PRIMARY KEY, owner_id REFERENCES users (id)); CREATE TABLE users (id INT);",
     "t{id PK;owner_id FK}; users{id INT}; users->t"},
    {"CREATE TABLE t (id PRIMARY KEY);", "t{id PK}"},
    {"CREATE TABLE t (a NOT NULL, b UNIQUE, c DEFAULT 0, d CONSTRAINT n NOT NULL, e CHECK (e > 0));",
     "t{a;b UK;c;d;e}"},
    {"CREATE TABLE t (notes TEXT, nullable INT, primary_id INT);", "t{notes TEXT;nullable INT;primary_id INT}"},
    {"CREATE TABLE t (a INT -- note, here\r\n, b INT);", "t{a INT;b INT}"},
    {"CREATE TABLE t (x INT) ENGINE=InnoDB; CREATE TABLE u (y INT);", "t{x INT}; u{y INT}"},
    {"CREATE OR REPLACE TABLE t (x INT);", "none"},
    {"CREATE TABLE t AS SELECT 1; CREATE TABLE u (y INT);", "u{y INT}"},
    {"CREATE TABLE t ();", "t{}"},
    {"CREATE TABLE \"Quoted Name\" (\"my col\" INT);", "Quoted Name{my col INT}"},
    {"CREATE TABLE t (a INT CHECK (a > 0) DEFAULT 1.5);", "t{a INT}"},
};

INSTANTIATE_TEST_SUITE_P(Reader, SQLTable, ::testing::ValuesIn(cases));

// Faults of a first reading that must stay mended: each used to drop tables silently.
const Case regressions[] = {
    {"CREATE TABLE public.users (id INT); CREATE TABLE o (u INT REFERENCES public.users(id));",
     "users{id INT}; o{u INT FK}; users->o"},
    {"CREATE TABLE [dbo].[Users] ([Id] INT PRIMARY KEY); CREATE TABLE [dbo].[Orders] (UserId INT, FOREIGN KEY (UserId) REFERENCES [dbo].[Users]([Id]));",
     "Users{Id INT PK}; Orders{UserId INT FK}; Users->Orders"},
    {"CREATE TABLE a (x INT)\nCREATE TABLE b (y INT)", "a{x INT}; b{y INT}"},
    {"CREATE TABLE a (x INT)", "a{x INT}"},
    {"CREATE TABLE a (s TEXT DEFAULT 'a;b', t TEXT DEFAULT 'it''s', u TEXT DEFAULT ',', v TEXT DEFAULT '(');\nCREATE TABLE b (y INT);",
     "a{s TEXT;t TEXT;u TEXT;v TEXT}; b{y INT}"},
    {"CREATE TABLE a (x INT); CREATE TABLE public.b (y INT REFERENCES a)", "a{x INT}; b{y INT FK}; a->b"},
};

INSTANTIATE_TEST_SUITE_P(Regressions, SQLTable, ::testing::ValuesIn(regressions));

TEST(SQLDDLParser, SizeCap)
{
    const QString statement = u"CREATE TABLE t (x INT);"_qs;
    const QString atCap = statement + QString(50000 - statement.size(), u' ');
    EXPECT_TRUE(SQLDDLParser::parse(atCap));
    EXPECT_FALSE(SQLDDLParser::parse(QString(atCap + u' ')));
}

TEST(SQLDDLParser, RelationsAreCappedAt500)
{
    auto script = [](int count) {
        QString text = u"CREATE TABLE hub (id INT);"_qs;
        for (int i = 0; i < count; ++i)
            text += u"CREATE TABLE t"_qs + QString::number(i) + u" (h INT REFERENCES hub);"_qs;
        return text;
    };
    const auto atCap = SQLDDLParser::parse(script(500));
    ASSERT_TRUE(atCap);
    EXPECT_EQ(atCap->relations.size(), 500);
    EXPECT_FALSE(SQLDDLParser::parse(script(501)));
}

} // namespace sqlddlparser_test
