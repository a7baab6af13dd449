#pragma once
// Facts files for the tests of comparing, requiring and the common baseline:
// the fixtures in tests/facts, changed key by key.

#include "FactsFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <stdexcept>
#include <string>

inline QJsonObject Fixture(const char* name) {
    QFile file(QStringLiteral(TALMIRO_TEST_FACTS "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("fixture missing: " + std::string(name));
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Sets (or, with an undefined value, removes) the key at a dotted path.
inline void Set(QJsonObject& object, const QString& path, const QJsonValue& value) {
    const QString first = path.section('.', 0, 0);
    if (!path.contains('.')) {
        value.isUndefined() ? object.remove(first) : (void)(object[first] = value);
        return;
    }
    QJsonObject child = object[first].toObject();
    Set(child, path.section('.', 1), value);
    object[first] = child;
}

inline FactsDocument Document(const QJsonObject& object, const QString& source) {
    return ParseFacts(QJsonDocument(object).toJson(), source);
}

using Change = std::function<void(QJsonObject&)>;

inline Change Setting(const QString& path, const QJsonValue& value) {
    return [path, value](QJsonObject& o) { Set(o, path, value); };
}

// The same machine as it looks without a display: EGL tells no renderer
// query and no acceleration; its core profile lists extensions of its own.
inline QJsonObject WithoutDisplay() {
    QJsonObject machine = Fixture("machine.json");
    Set(machine, "platform", "surfaceless");
    Set(machine, "surface", "pbuffer");
    Set(machine, "renderer_query", QJsonValue::Null);
    Set(machine, "accelerated", QJsonValue::Null);
    Set(machine, "limits.max_element_index", qint64(4294967295LL));
    Set(machine, "profiles.core.extensions", QJsonArray{"GL_ARB_gpu_shader_int64", "GL_KHR_debug"});
    Set(machine, "profiles.es.extensions", QJsonArray{"GL_OES_EGL_image"});
    return machine;
}
