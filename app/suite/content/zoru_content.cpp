/*
 * Keeps downloaded content files newer than the ones shipped with the application. A refresh reads
 * the server's manifest, picks the entries that are newer than both this build and the stored
 * version, then fetches, checks and stores them one after another. Each version is recorded only
 * after its file is in place, so a failed file is picked again by a later refresh. Reading the
 * catalogue consults the same version record and falls back to the shipped copy.
 */
#include "zoru_content.h"

#include "i18n.h"
#include "settings_store.h"
#include "support_folder.h"
#include "zoru_fetch.h"
#include "zoru_flight.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QRegularExpression>

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json; // the manifest is walked in its own order

namespace {

const QString kVersionsKey = QStringLiteral("zoru.content.versions");
const QString kFolder = QStringLiteral("/static/app-content/pelora");
const QString kCatalogName = QStringLiteral("i18n.json");
constexpr auto kManifestLimit = 20s;
constexpr auto kFileLimit = 90s;

ZoruFlight<int> &contentRun() {
  static ZoruFlight<int> flight;
  return flight;
}

// A file that cannot be opened reads as empty, the same as a file without content.
QByteArray readFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Names Windows keeps for devices, with or without an extension ("NUL", "com1.json").
bool isDeviceName(const QString &part) {
  static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[0-9¹²³]|LPT[0-9¹²³])(\\..*)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
  return device.match(part).hasMatch();
}

// Refusing empty parts also refuses a leading slash and doubled separators, and refusing the colon
// keeps out a drive prefix such as "C:".
bool isPlainPart(const QString &part) {
  if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
    return false;
  for (const QChar c : part)
    if (c.unicode() < 0x20 || QStringView(u"<>:\"|?*").contains(c))
      return false;
  // Windows drops trailing dots and blanks, so "i18n.json." would land on "i18n.json".
  if (part.endsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char(' ')))
    return false;
  return !isDeviceName(part);
}

// A number's value; nothing for a present value that is not a number.
std::optional<double> numberOf(const Json &entry, const char *key) {
  // An absent or null number counts as 0: without "min_build" no minimum applies, and without "v"
  // an entry is never newer.
  const auto it = entry.find(key);
  if (it == entry.end() || it->is_null())
    return 0.0;
  if (!it->is_number())
    return std::nullopt;
  return it->get<double>();
}

// The checks a downloaded file passes before it is stored: its size, UTF-8, JSON, and for the
// catalogue the catalogue's shape, so a wrong document never replaces the shipped one.
std::optional<QString> checkedText(const QString &name, const QByteArray &body, const Json &entry) {
  // The size is compared with the raw bytes before decoding, so a two-byte character such as "é"
  // counts as two.
  const auto bytes = entry.find("bytes");
  if (bytes == entry.end() || !bytes->is_number_integer() || bytes->get<qint64>() != body.size())
    return std::nullopt;
  auto text = strictUtf8(body);
  if (!text || !Json::accept(body.begin(), body.end()))
    return std::nullopt;
  if (name == kCatalogName && !i18n::isCatalogDocument(body))
    return std::nullopt;
  return text;
}

// Writes `text` to target + ".part" and moves it over the target.
bool store(const QString &target, const QString &text) {
  if (!QDir().mkpath(QFileInfo(target).absolutePath()))
    return false;
  // The new text is written beside the target first, so a full disk or a short write leaves the
  // existing file untouched.
  const QString part = target + QStringLiteral(".part");
  QFile file(part);
  const QByteArray bytes = text.toUtf8();
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
    return false;
  // Closed before the rename, because Windows does not rename a file that is still open.
  file.close();
  // QFile::rename() does not overwrite, so an existing target has to be removed first.
  if (QFile::exists(target) && !QFile::remove(target))
    return false;
  return QFile::rename(part, target);
}

// The parameters are references held across a wait. This works because refresh() awaits the call
// within the same expression, which keeps even the temporary target path alive until the end;
// starting it without awaiting would leave them dangling.
QCoro::Task<bool> fetchFile(QNetworkAccessManager *client, const QString &name, const Json &entry,
                            const QString &target) {
  const auto path = entry.find("path");
  // A path that is not a string is used as its JSON text, so 7 becomes "7". An absent or null path
  // leaves the folder's own address, and that reply has to pass checkedText() too.
  const QString relative = path == entry.end() || path->is_null() ? QString()
                           : path->is_string()                    ? QString::fromStdString(path->get<std::string>())
                                                                  : QString::fromStdString(path->dump());
  const auto reply = co_await zoruGet(client, QUrl(zoruServer() + kFolder + QLatin1Char('/') + relative), kFileLimit);
  if (!reply || reply->status != 200)
    co_return false;
  const auto text = checkedText(name, reply->body, entry);
  co_return text && store(target, *text);
}

QCoro::Task<int> refresh() {
  static QNetworkAccessManager *client = newZoruClient(); // kept open for the run
  const auto reply = co_await zoruGet(client, zoruStaticUrl(kFolder + QStringLiteral("/manifest.json")), kManifestLimit);
  if (!reply || reply->status != 200 || !strictUtf8(reply->body))
    co_return 0;
  // The last argument turns parse exceptions off; broken JSON gives a discarded value, which the
  // object test below catches.
  const Json manifest = Json::parse(reply->body.begin(), reply->body.end(), nullptr, false);
  if (!manifest.is_object())
    co_return 0;
  ZoruVersions versions = zoruContentVersions();
  const auto names = zoruContentToFetch(manifest, versions);
  if (!names)
    co_return 0;
  const QDir folder(zoruContentDir());
  int stored = 0;
  for (const QString &name : *names) {
    const auto relative = zoruContentName(name);
    if (!relative)
      continue;
    // On a const Json, operator[] requires the key to exist. It does here, since the names were
    // taken from this same manifest.
    const Json entry = manifest["files"][name.toStdString()];
    if (!co_await fetchFile(client, name, entry, folder.filePath(*relative)))
      continue;
    // The number is present: zoruContentToFetch() returns no list at all when an object entry has
    // a "v" of another type.
    versions[name] = qint64(*numberOf(entry, "v"));
    saveZoruContentVersions(versions); // at once, so a later failure does not lose it
    ++stored;
  }
  co_return stored;
}

} // namespace

QCoro::Task<int> refreshZoruContent() { co_return co_await contentRun().once(&refresh); }

// With build 100 and version 105 stored, an entry with "v" 105 is skipped, 107 is fetched, and 107
// with "min_build" 101 is skipped. A manifest without a "files" object gives an empty list, while
// one malformed number rejects the whole manifest.
std::optional<QStringList> zoruContentToFetch(const Json &manifest, const ZoruVersions &stored) {
  const auto files = manifest.find("files");
  if (files == manifest.end() || !files->is_object())
    return QStringList();
  QStringList names;
  for (const auto &[key, entry] : files->items()) {
    if (!entry.is_object())
      continue;
    const auto v = numberOf(entry, "v");
    const auto minBuild = numberOf(entry, "min_build");
    if (!v || !minBuild)
      return std::nullopt;
    const QString name = QString::fromStdString(key);
    if (*v > zoruBuild && *v > stored.value(name, 0) && zoruBuild >= *minBuild)
      names << name;
  }
  return names;
}

QByteArray zoruContent(const QString &assetFolder) {
  const QString downloaded = QDir(zoruContentDir()).filePath(kCatalogName);
  // A download counts only while its version is above the running build: with 107 stored, an
  // application updated to build 110 goes back to its own shipped catalogue.
  if (zoruContentVersions().value(kCatalogName, 0) > zoruBuild && QFileInfo::exists(downloaded)) {
    QFile file(downloaded);
    if (file.open(QIODevice::ReadOnly))
      return file.readAll();
  }
  return readFile(i18n::shippedCatalogPath(assetFolder));
}

// Splits at both separators and joins with "/", so "a\b" becomes "a/b", while "../a" is refused
// because of its first part.
std::optional<QString> zoruContentName(const QString &name) {
  const QStringList parts = name.split(QRegularExpression(QStringLiteral("[/\\\\]")));
  for (const QString &part : parts)
    if (!isPlainPart(part))
      return std::nullopt;
  return parts.join(QLatin1Char('/'));
}

QString zoruContentDir() { return supportFolder() + QStringLiteral("/zoru_content"); }

ZoruVersions zoruContentVersions() {
  const auto store = settingsStore();
  const QByteArray text = store->value(kVersionsKey).toString().toUtf8();
  const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
  ZoruVersions versions;
  if (!doc.is_object())
    return versions;
  for (const auto &[name, value] : doc.items()) {
    // One value that is not a number discards the whole record, so versions count as 0 and files
    // may be fetched again.
    if (!value.is_number())
      return {};
    versions.insert(QString::fromStdString(name), qint64(value.get<double>()));
  }
  return versions;
}

void saveZoruContentVersions(const ZoruVersions &versions) {
  Json doc = Json::object();
  for (auto it = versions.begin(); it != versions.end(); ++it)
    doc[it.key().toStdString()] = it.value();
  const auto store = settingsStore();
  store->setValue(kVersionsKey, QString::fromStdString(doc.dump()));
  store->sync();
}

void resetZoruContent() { contentRun().clear(); }
