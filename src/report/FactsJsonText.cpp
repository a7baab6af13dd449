// --json's text, written straight from the walk of the facts in the form
// Qt's indented JSON has (keys sorted, four spaces a level), without a JSON
// document built just to be printed: the configuration tables alone are tens
// of thousands of values. What is not plain ASCII is escaped by Qt itself.

#include "FactsReport.h"

#include "CodePage.h"
#include "FactsVocabulary.h"
#include "Messages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace {

template <typename... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Printable ASCII that JSON takes as it is: no quote, no backslash.
bool PlainAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c >= ' ' && c < '\x7f' && c != '"' && c != '\\'; });
}

// A scalar as Qt writes it: a one-element array's text without its brackets.
std::string QtScalarText(const QJsonValue& value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2).toStdString();
}

class JsonTextWriter {
  public:
    std::string& Text() { return text_; }

    void Indent(int level) { text_.append(size_t(4 * level), ' '); }

    void Key(std::string_view key) {
        text_ += '"';
        text_ += key;
        text_ += "\": ";
    }

    // Bytes as the driver or the system gave them.
    void DriverString(const std::string& bytes) {
        if (PlainAscii(bytes)) {
            text_ += '"';
            text_ += bytes;
            text_ += '"';
            return;
        }
        text_ += QtScalarText(CodePage::FromDriverString(bytes));
    }

    void Integer(long long number) { text_ += std::to_string(number); }
    void Boolean(bool yes) { text_ += yes ? "true" : "false"; }

    // Opens an object or array whose lines are one level below level.
    void Open(char bracket) {
        text_ += bracket;
        text_ += '\n';
    }
    // Between two entries of an object or array.
    void Next() { text_ += ",\n"; }
    // Closes an object or array opened on a line of level, after its
    // entries (where it has any).
    void Close(char bracket, int level, bool empty) {
        if (!empty)
            text_ += '\n';
        Indent(level);
        text_ += bracket;
    }

    // Each element written by write on its own line, one level below level.
    template <typename Range, typename Write>
    void Array(const Range& elements, int level, Write write) {
        Open('[');
        bool first = true;
        for (const auto& element : elements) {
            if (!first)
                Next();
            first = false;
            Indent(level + 1);
            write(element);
        }
        Close(']', level, first);
    }

    void Names(const std::vector<std::string>& names, int level) {
        Array(names, level, [&](const std::string& name) { DriverString(name); });
    }

    // Any value Qt holds, in Qt's form; on a line of level.
    void Json(const QJsonValue& value, int level) {
        if (value.isObject()) {
            const QJsonObject object = value.toObject();
            Open('{');
            for (auto entry = object.begin(); entry != object.end(); ++entry) {
                if (entry != object.begin())
                    Next();
                Indent(level + 1);
                text_ += QtScalarText(entry.key());
                text_ += ": ";
                Json(entry.value(), level + 1);
            }
            Close('}', level, object.isEmpty());
        } else if (value.isArray()) {
            Array(value.toArray(), level, [&](const QJsonValue& element) { Json(element, level + 1); });
        } else {
            text_ += QtScalarText(value);
        }
    }

    void ConfigValueText(const ConfigValue& value, int level) {
        std::visit(Overloaded{
                       [&](long long number) { Integer(number); },
                       [&](bool yes) { Boolean(yes); },
                       [&](const std::string& name) { DriverString(name); },
                       [&](const std::vector<std::string>& names) { Names(names, level); },
                   },
                   value);
    }

    // Each configuration an object of its table's columns, in the columns'
    // sorted order, as an object keeps its keys.
    void Configs(const ConfigTable& table, int level) {
        const std::vector<std::string_view>& columns = *table.columns;
        const std::vector<size_t> order = table.ColumnsByName();
        Array(*table.configs, level, [&](const ConfigRow& config) {
            Open('{');
            bool empty = true;
            for (size_t i : order) {
                if (i >= config.size())
                    continue;
                if (!empty)
                    Next();
                empty = false;
                Indent(level + 2);
                Key(columns[i]);
                ConfigValueText(config[i], level + 2);
            }
            Close('}', level + 1, empty);
        });
    }

    void Limits(const LimitValues& limits, int level) {
        std::map<std::string_view, const LimitValue*> sorted;
        for (const LimitValue& value : limits)
            sorted[value.row->key] = &value;
        Open('{');
        for (auto entry = sorted.begin(); entry != sorted.end(); ++entry) {
            if (entry != sorted.begin())
                Next();
            Indent(level + 1);
            Key(entry->first);
            Json(LimitJson(*entry->second), level + 1);
        }
        Close('}', level, sorted.empty());
    }

    void Value(const FactValue& value, int level) {
        std::visit(Overloaded{
                       [&](Untold) { text_ += "null"; },
                       [&](const std::string& text) { DriverString(text); },
                       [&](long long number) { Integer(number); },
                       [&](bool yes) { Boolean(yes); },
                       [&](const std::vector<std::string>& names) { Names(names, level); },
                       [&](const LimitValues* limits) { Limits(*limits, level); },
                       [&](const ConfigTable& table) { Configs(table, level); },
                       // Small objects and arrays (an empty section): as Qt holds them.
                       [&](const auto&) { Json(FactJson(value), level); },
                   },
                   value);
    }

  private:
    std::string text_;
};

// The keys of the walk by path, as objects nested at the dots; a key set
// again replaces what it held, as in an object.
class JsonTree : public FactsPrinter {
  public:
    JsonTree() { root_.children["schema_version"].value = Keep(kFactsSchemaVersion); }

    void Print(const FactKey& key, const FactValue& value) override {
        Node* node = &root_;
        for (std::string_view rest = key.path;;) {
            const size_t dot = rest.find('.');
            // A value on the way becomes the object the key goes into.
            if (node->value && !std::holds_alternative<SectionThere>(*node->value))
                node->value = nullptr;
            node = &node->children[rest.substr(0, dot)];
            if (dot == std::string_view::npos)
                break;
            rest.remove_prefix(dot + 1);
        }
        node->children.clear();
        node->value = Keep(value);
    }

    std::string Text() {
        JsonTextWriter writer;
        Write(root_, 0, writer);
        writer.Text() += '\n';
        return PrintableJsonText(std::move(writer.Text()));
    }

  private:
    struct Node {
        const FactValue* value = nullptr; // nullptr or a section: an object of the children
        std::map<std::string_view, Node> children;
    };

    const FactValue* Keep(FactValue value) { return &values_.emplace_back(std::move(value)); }

    static void Write(const Node& node, int level, JsonTextWriter& writer) {
        if (node.value && !std::holds_alternative<SectionThere>(*node.value)) {
            writer.Value(*node.value, level);
            return;
        }
        writer.Open('{');
        for (auto child = node.children.begin(); child != node.children.end(); ++child) {
            if (child != node.children.begin())
                writer.Next();
            writer.Indent(level + 1);
            writer.Key(child->first);
            Write(child->second, level + 1, writer);
        }
        writer.Close('}', level, node.children.empty());
    }

    Node root_;
    std::deque<FactValue> values_; // what the walk gave, for as long as the tree lives
};

} // namespace

std::string JsonText(const GLFacts& facts) {
    JsonTree tree;
    WalkFacts(facts, tree);
    return tree.Text();
}
