#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace zb::ui {

// Cells, paths and messages are 8-bit text in the system's local encoding; Qt speaks QString.
inline std::string ToBytes(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

inline QString FromBytes(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace zb::ui
