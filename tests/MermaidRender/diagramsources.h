#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

// One small source of every diagram kind, as a note would hold it.
namespace DiagramSources {

struct Source
{
    const char *kind;
    QString text;
};

inline QList<Source> all()
{
    return {
        {"flowchart", u"flowchart TD\n  A[Start] --> B{Ready?}\n  B -->|yes| C([Ship it])\n  B -. no .-> D[(Store)]\n  subgraph Work\n    D --> E((Done))\n  end\n  C ==> E"_qs},
        {"sequence", u"sequenceDiagram\n  participant A as Alice\n  participant B as Bob\n  A->>B: Hello Bob\n  B-->>A: Hi Alice\n  Note over A,B: greeting\n  loop every day\n    A->>B: ping\n  end"_qs},
        {"pie", u"pie title Pets\n  \"Dogs\" : 386\n  \"Cats\" : 85\n  \"Rats\" : 15"_qs},
        {"classDiagram", u"classDiagram\n  class Animal {\n    +String name\n    +eat() void\n  }\n  class Duck\n  Animal <|-- Duck : inherits\n  Animal \"1\" --> \"*\" Food"_qs},
        {"er", u"erDiagram\n  CUSTOMER ||--o{ ORDER : places\n  ORDER ||--|{ LINE_ITEM : contains\n  CUSTOMER {\n    string name\n    int id PK\n  }"_qs},
        {"state", u"stateDiagram-v2\n  [*] --> Idle\n  Idle --> Running : start\n  Running --> Idle : stop\n  Running --> [*]"_qs},
        {"gantt", u"gantt\n  title Plan\n  dateFormat YYYY-MM-DD\n  section Build\n  Design :a1, 2024-01-01, 5d\n  Code :after a1, 10d\n  section Ship\n  Release :2024-01-20, 2d"_qs},
        {"timeline", u"timeline\n  title History\n  2002 : LinkedIn\n  2004 : Facebook : Google\n  2005 : YouTube"_qs},
        {"mindmap", u"mindmap\n  root((Plans))\n    Work\n      Report\n    Home\n      Garden\n      Kitchen"_qs},
        {"journey", u"journey\n  title My day\n  section Morning\n    Make tea: 5: Me\n    Commute: 2: Me, Cat\n  section Work\n    Meetings: 1: Me"_qs},
        {"quadrant", u"quadrantChart\n  title Reach\n  x-axis Low --> High\n  y-axis Low --> High\n  quadrant-1 Expand\n  quadrant-2 Promote\n  quadrant-3 Re-evaluate\n  quadrant-4 Improve\n  Campaign A: [0.3, 0.6]\n  Campaign B: [0.45, 0.23]"_qs},
        {"packet", u"packet-beta\n  title TCP\n  0-15: \"Source Port\"\n  16-31: \"Destination Port\"\n  32-63: \"Sequence Number\""_qs},
        {"xychart", u"xychart-beta\n  title \"Sales\"\n  x-axis [jan, feb, mar]\n  y-axis \"Revenue\" 0 --> 100\n  bar [20, 50, 80]\n  line [10, 40, 90]"_qs},
        {"kanban", u"kanban\n  Todo\n    task1[Write docs]\n    task2[Fix bug]\n  Done\n    task3[Release]"_qs},
        {"radar", u"radar-beta\n  title Skills\n  axis a[\"Speed\"], b[\"Power\"], c[\"Range\"]\n  curve x[\"Mine\"]{3, 4, 2}\n  curve y[\"Yours\"]{2, 2, 4}"_qs},
        {"treemap", u"treemap-beta\n  \"Root\"\n    \"A\"\n      \"a1\": 10\n      \"a2\": 20\n    \"B\": 15"_qs},
        {"treeView", u"treeView-beta\n  src\n    main.cpp\n    util\n      text.cpp\n  README.md"_qs},
        {"venn", u"venn-beta\n  set A[\"Alpha\"]\n  set B[\"Beta\"]\n  union A,B[\"Both\"]"_qs},
        {"cynefin", u"cynefin\n  title Map\n  clear\n    \"Payroll\"\n  complex\n    \"New market\"\n  clear --> complicated"_qs},
        {"wardley", u"wardley-beta\n  title Tea\n  component Cup [0.8, 0.3]\n  component Kettle [0.4, 0.6]\n  Cup -> Kettle"_qs},
        {"ishikawa", u"ishikawa-beta\n  Late delivery\n    People\n      Too few\n    Tools\n      Old laptops"_qs},
        {"eventModeling", u"eventmodeling\n  tf 01 ui Order\n  tf 02 cmd PlaceOrder\n  tf 03 evt OrderPlaced"_qs},
        {"swimlane", u"swimlane-beta LR\n  subgraph Sales\n    a[Quote]\n  end\n  subgraph Ops\n    b[Ship]\n  end\n  a -->|order| b"_qs},
        {"gitGraph", u"gitGraph\n  commit\n  branch dev\n  checkout dev\n  commit\n  checkout main\n  merge dev\n  commit tag: \"v1\""_qs},
        {"sankey", u"sankey-beta\n  Coal,Power,30\n  Gas,Power,20\n  Power,Homes,40"_qs},
        {"requirement", u"requirementDiagram\n  requirement speed {\n    id: 1\n    text: fast\n    risk: high\n    verifymethod: test\n  }\n  element car {\n    type: system\n  }\n  car - satisfies -> speed"_qs},
        {"zenuml", u"zenuml\n  title Login\n  Client->Server: login\n  Server->Db: query"_qs},
        {"c4", u"C4Context\n  title Shop\n  Person(u, \"User\", \"buys\")\n  System(s, \"Shop\", \"sells\")\n  Rel(u, s, \"uses\")"_qs},
        {"architecture", u"architecture-beta\n  group api(cloud)[API]\n  service db(database)[Database] in api\n  service web(server)[Web] in api\n  db:L -- R:web"_qs},
        {"block", u"block-beta\n  columns 3\n  a[\"Front\"] b[\"Middle\"] c[\"Back\"]\n  a --> b\n  b --> c"_qs},
    };
}

} // namespace DiagramSources
