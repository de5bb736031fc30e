/*
 * Turns members of parsed JSON into Qt and C++ values, with defaults where a plain value is
 * missing or mistyped. The keyed forms look a member up with field(), whose null for a missing key
 * lets the readers treat absent and null alike. object(), requiredObject() and strictList() throw
 * through fail() on a type they do not accept. The references they and field() return point into
 * the caller's JSON or to shared constants, so that JSON must outlive them.
 */
#include "json_read.h"

#include <cstdint>
#include <limits>
#include <string>

namespace tolerant {

namespace {

// Static, because field() hands out a reference that must stay valid after the call.
const Json &nullJson()
{
  static const Json value;
  return value;
}

const Json &emptyObject()
{
  static const Json value = Json::object();
  return value;
}

const Json &emptyList()
{
  static const Json value = Json::array();
  return value;
}

[[noreturn]] void fail(std::string_view key, const char *wanted)
{
  throw ReadError("\"" + std::string(key) + "\" is not " + wanted);
}

} // namespace

// With levels 1, [1] gives false and [[1]] gives true. With levels 0 even an empty list counts as
// too deep.
bool nestedDeeperThan(const Json &v, int levels)
{
  if (!v.is_structured())
    return false;
  if (levels <= 0)
    return true;
  for (const Json &e : v)
    if (nestedDeeperThan(e, levels - 1))
      return true;
  return false;
}

const Json &field(const Json &obj, std::string_view key)
{
  // Lets a lookup start from a list, a text or the null of an earlier lookup, so calls can be
  // chained without a test between them.
  if (!obj.is_object())
    return nullJson();
  const auto it = obj.find(key);
  return it == obj.end() ? nullJson() : *it;
}

QString text(const Json &v)
{
  if (v.is_null())
    return {};
  if (v.is_string()) {
    const auto &s = v.get_ref<const std::string &>();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
  }
  // Has to come before dump(), which recurses. The replace handler given to dump() substitutes
  // broken UTF-8 instead of throwing.
  if (nestedDeeperThan(v, maxNesting))
    return {};
  // nlohmann prints 3.0 as "3.0" and 1e2 as "100.0": the JSON text form of the value.
  const std::string s = v.dump(-1, ' ', false, Json::error_handler_t::replace);
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

QString text(const Json &obj, std::string_view key)
{
  return text(field(obj, key));
}

// Only null brings the fallback: a present "" is returned as "".
QString textOr(const Json &obj, std::string_view key, const QString &fallback)
{
  const Json &v = field(obj, key);
  return v.is_null() ? fallback : text(v);
}

// Accepts ASCII digits only; digits of other scripts give -1.
int digitValue(QChar c, bool hex)
{
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9')
    return u - '0';
  if (hex && u >= 'a' && u <= 'f')
    return u - 'a' + 10;
  if (hex && u >= 'A' && u <= 'F')
    return u - 'A' + 10;
  return -1;
}

std::optional<qint64> parseInteger(std::string_view raw)
{
  // Blanks around the number may be any Unicode white space, hence the QString.
  const QString s = QString::fromUtf8(raw.data(), qsizetype(raw.size())).trimmed();
  qsizetype i = 0;
  const bool negative = s.startsWith(u'-');
  if (negative || s.startsWith(u'+'))
    ++i;
  bool hex = false;
  // Needs at least one character after the prefix, so a bare "0x" is read as decimal and fails at
  // the "x". " -0x1F " gives -31.
  if (s.size() - i > 2 && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    hex = true;
    i += 2;
  }
  if (i >= s.size())
    return std::nullopt;
  const std::uint64_t base = hex ? 16 : 10;
  // A negative number may reach one further than a positive one, as the 64-bit range is not
  // symmetric.
  const std::uint64_t limit = negative ? std::uint64_t(std::numeric_limits<qint64>::max()) + 1
                                       : std::uint64_t(std::numeric_limits<qint64>::max());
  std::uint64_t magnitude = 0;
  for (; i < s.size(); ++i) {
    const int d = digitValue(s[i], hex);
    // Tests before multiplying, so magnitude never passes limit. For 9223372036854775808 the last
    // digit 8 allows at most 922337203685477579 before it; the 922337203685477580 read so far is
    // more, so the text is refused, but with a minus sign it fits.
    if (d < 0 || magnitude > (limit - std::uint64_t(d)) / base)
      return std::nullopt;
    magnitude = magnitude * base + std::uint64_t(d);
  }
  // Negates while still unsigned, since the lowest qint64 has no positive counterpart to negate.
  return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

qint64 integer(const Json &v)
{
  // Comes first because is_number_integer() is true for unsigned values too, and one above the
  // signed range would turn negative there.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    return u <= std::uint64_t(std::numeric_limits<qint64>::max()) ? qint64(u) : 0;
  }
  if (v.is_number_integer())
    return v.get<std::int64_t>();
  if (v.is_string())
    return parseInteger(v.get_ref<const std::string &>()).value_or(0);
  // The text form of any other value (null, a flag, a number with a fraction or an
  // exponent, a list, an object) never parses as an integer.
  return 0;
}

qint64 integer(const Json &obj, std::string_view key)
{
  return integer(field(obj, key));
}

// A present value that cannot be read gives 0, not nullopt.
std::optional<qint64> optInteger(const Json &obj, std::string_view key)
{
  const Json &v = field(obj, key);
  if (v.is_null())
    return std::nullopt;
  return integer(v);
}

bool flag(const Json &v)
{
  switch (v.type()) {
  case Json::value_t::boolean:
    return v.get<bool>();
  // The parser stores 1 as unsigned, while a Json made from an int holds it as signed, so both
  // kinds are tested.
  case Json::value_t::number_integer:
    return v.get<std::int64_t>() == 1;
  case Json::value_t::number_unsigned:
    return v.get<std::uint64_t>() == 1;
  case Json::value_t::number_float:
    return v.get<double>() == 1.0;
  case Json::value_t::string:
    return v.get_ref<const std::string &>() == "true";
  default:
    return false;
  }
}

bool flag(const Json &obj, std::string_view key)
{
  return flag(field(obj, key));
}

bool trueOnly(const Json &v)
{
  return v.is_boolean() && v.get<bool>();
}

bool trueOnly(const Json &obj, std::string_view key)
{
  return trueOnly(field(obj, key));
}

const Json &object(const Json &obj, std::string_view key)
{
  const Json &v = field(obj, key);
  if (v.is_object())
    return v;
  if (v.is_null())
    return emptyObject();
  fail(key, "an object");
}

const Json &requiredObject(const Json &obj, std::string_view key)
{
  const Json &v = field(obj, key);
  if (!v.is_object())
    fail(key, "an object");
  return v;
}

// Null members are kept, with an empty text.
QMap<QString, QString> textMap(const Json &obj)
{
  QMap<QString, QString> out;
  if (!obj.is_object())
    return out;
  for (const auto &[key, value] : obj.items())
    out.insert(QString::fromStdString(key), text(value));
  return out;
}

const Json &strictList(const Json &obj, std::string_view key)
{
  const Json &v = field(obj, key);
  if (v.is_array())
    return v;
  if (v.is_null())
    return emptyList();
  fail(key, "a list");
}

} // namespace tolerant
