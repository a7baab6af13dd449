#include "FactsVocabulary.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

QJsonObject Schema() {
    QFile file(TALMIRO_SCHEMA_PATH);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << TALMIRO_SCHEMA_PATH;
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString Path(const FactKey& key) {
    return QString::fromLatin1(key.path.data(), int(key.path.size()));
}

// A schema node with its $ref followed and, of a oneOf of null and an
// object, the object; whether null was one of the choices.
struct Node {
    QJsonObject schema;
    bool nullable = false;
};

Node Resolve(const QJsonObject& root, QJsonObject node) {
    Node resolved{node, false};
    if (node.contains("oneOf")) {
        for (const QJsonValue& choice : node["oneOf"].toArray()) {
            if (choice["type"] == "null")
                resolved.nullable = true;
            else
                resolved.schema = choice.toObject();
        }
        if (node.contains("description"))
            resolved.schema["description"] = node["description"];
    }
    if (resolved.schema.contains("$ref")) {
        const QString name = resolved.schema["$ref"].toString().section('/', -1);
        QJsonObject target = root["$defs"][name].toObject();
        for (auto it = resolved.schema.begin(); it != resolved.schema.end(); ++it)
            if (it.key() != "$ref")
                target[it.key()] = it.value();
        resolved.schema = target;
        resolved.schema["$defName"] = name;
    }
    const QJsonValue type = resolved.schema["type"];
    for (const QJsonValue& t : type.isArray() ? type.toArray() : QJsonArray{type})
        resolved.nullable = resolved.nullable || t == "null";
    for (const QJsonValue& e : resolved.schema["enum"].toArray())
        resolved.nullable = resolved.nullable || e.isNull();
    return resolved;
}

// The node of a dotted path; an empty schema where there is none.
Node At(const QJsonObject& root, const QString& path) {
    Node node{root, false};
    for (const QString& part : path.split('.'))
        node = Resolve(root, node.schema["properties"][part].toObject());
    return node;
}

bool HasType(const QJsonObject& node, const QString& wanted) {
    const QJsonValue type = node["type"];
    for (const QJsonValue& t : type.isArray() ? type.toArray() : QJsonArray{type})
        if (t == wanted)
            return true;
    if (wanted == "string" && node.contains("enum"))
        return node["enum"].toArray().first().isString();
    return false;
}

QString JsonType(FactType type) {
    switch (type) {
    case FactType::String:
    case FactType::Version:
        return "string";
    case FactType::Integer:
    case FactType::Id:
        return "integer";
    case FactType::Boolean:
    case FactType::Capability:
        return "boolean";
    case FactType::Strings:
    case FactType::OfferedList:
    case FactType::Extensions:
    case FactType::Devices:
    case FactType::Configs:
    case FactType::Failures:
        return "array";
    default:
        return "object";
    }
}

// Each row written is in the schema with the row's type, null allowed exactly
// where the row allows it; the limits and the framebuffer bits by their defs.
TEST(FactsVocabulary, EveryWrittenKeyIsInTheSchemaWithItsType) {
    const QJsonObject root = Schema();
    for (const FactKey& key : FactsVocabulary()) {
        if (!key.value)
            continue;
        const Node node = At(root, Path(key));
        ASSERT_FALSE(node.schema.isEmpty()) << key.path << " missing from the schema";
        EXPECT_TRUE(node.schema.contains("description") || node.schema.contains("$defName"))
            << key.path;
        EXPECT_EQ(node.nullable, key.null != NullMeans::NotNull) << key.path;
        if (key.type == FactType::Limits)
            EXPECT_EQ(node.schema["$defName"], "limits") << key.path;
        else if (key.type == FactType::Buffers)
            EXPECT_EQ(node.schema["$defName"], "buffers") << key.path;
        else
            EXPECT_TRUE(HasType(node.schema, JsonType(key.type))) << key.path;
    }
}

// The other way round: every key the schema names has its row (the keys of
// limits, framebuffer bits and EGL devices are their rows' own).
void ExpectRowsFor(const QJsonObject& root, const QJsonObject& node, const QString& prefix) {
    const QJsonObject properties = node["properties"].toObject();
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const QString path = prefix.isEmpty() ? it.key() : prefix + '.' + it.key();
        if (path == "schema_version")
            continue;
        const FactKey* key = FindFactKey(path.toStdString());
        ASSERT_NE(key, nullptr) << path.toStdString() << " of the schema has no row";
        if (key->type == FactType::Section)
            ExpectRowsFor(root, Resolve(root, it.value().toObject()).schema, path);
    }
}

TEST(FactsVocabulary, EveryKeyOfTheSchemaHasItsRow) {
    const QJsonObject root = Schema();
    ExpectRowsFor(root, root, "");
}

TEST(FactsVocabulary, EachPathOnceAndSectionsBeforeTheirKeys) {
    std::set<std::string_view> seen;
    for (const FactKey& key : FactsVocabulary()) {
        EXPECT_TRUE(seen.insert(key.path).second) << key.path << " twice";
        const size_t dot = key.path.rfind('.');
        if (dot == std::string_view::npos)
            continue;
        const FactKey* section = FindFactKey(key.path.substr(0, dot));
        ASSERT_NE(section, nullptr) << key.path;
        EXPECT_EQ(section->type, FactType::Section) << key.path;
        EXPECT_TRUE(seen.count(section->path)) << key.path << " before its section";
        // What a section without a value is, its keys are not more.
        EXPECT_TRUE(section->everywhere || !key.everywhere) << key.path;
    }
}

// A comparison weighs extension lists, limits and configuration tables by
// their type and shows them under their own headings: a row of such a type in
// another group would be shown under the wrong one, or counted as something
// else. How a run looked (the framebuffers granted and asked for) is never
// offered.
TEST(FactsVocabulary, TablesAndListsAreInTheGroupOfTheirType) {
    const std::map<FactType, FactGroup> groupOfType = {
        {FactType::Extensions, FactGroup::Extensions}, {FactType::Limits, FactGroup::Limits},
        {FactType::Configs, FactGroup::Framebuffer},   {FactType::Buffers, FactGroup::Observed},
        {FactType::Failures, FactGroup::Observed},
    };
    for (const FactKey& key : FactsVocabulary()) {
        const auto group = groupOfType.find(key.type);
        if (group != groupOfType.end()) {
            EXPECT_EQ(key.group, group->second) << key.path;
        }
        for (const auto& [type, typeGroup] : groupOfType) {
            if (typeGroup != FactGroup::Observed && key.group == typeGroup) {
                EXPECT_EQ(key.type, type) << key.path;
            }
        }
    }
}

} // namespace
