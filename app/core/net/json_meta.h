// QVariant asks whether a type can be written to QDebug. The json types convert to anything,
// and on Windows that question reaches QDebug's overload for MSG, an incomplete type there,
// which stops the build; they cannot be written to QDebug anyway.
#pragma once

#include <QtCore/qtypeinfo.h>

#include <nlohmann/json.hpp>

#include <type_traits>

class QDebug;

template <> struct QTypeTraits::has_ostream_operator<QDebug, nlohmann::json> : std::false_type {};
template <> struct QTypeTraits::has_ostream_operator<QDebug, nlohmann::ordered_json> : std::false_type {};
