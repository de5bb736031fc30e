/*
 * Lets a user report something: the reasons come from the server's status record, a sheet takes
 * one reason and a note, and the report is posted. showReportSheet() loads the reasons first,
 * opens the sheet only if there are some, and thanks the user if the sheet returned true. The
 * sheet's state builds the request body and sends it through the base class's submit(). Notes are
 * cut and counted in grapheme clusters, so what the user sees as one character counts as one.
 */
#include "zoru_legal_report.h"

#include "json_read.h"
#include "zoru_legal_route.h"
#include "zoru_legal_rules.h"

#include <QTextBoundaryFinder>

namespace {

// The reasons of the status, or none when it cannot be read: the failure itself is not reported.
QCoro::Task<Json> loadReasons(Api *api) {
  try {
    const Json status = co_await legalStatus(api);
    co_return reportReasons(status);
  } catch (...) {
    // An empty list makes showReportSheet() show the generic failure text instead of a sheet.
    co_return Json::array();
  }
}

// Where the text's first `count` visible characters end.
qsizetype endOfVisible(const QString &text, int count) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype end = 0;
  for (int seen = 0; seen < count; ++seen) {
    end = finder.toNextBoundary();
    // The finder gives -1 when no boundary is left, so a text with fewer characters than the limit
    // is kept whole.
    if (end < 0)
      return text.size();
  }
  return end;
}

} // namespace

Json reportReasons(const Json &status) {
  Json out = Json::array();
  const Json &reasons = tolerant::field(status, "report_reasons");
  if (reasons.is_array())
    for (const Json &r : reasons)
      if (r.is_object())
        out.push_back(r);
  return out;
}

// Each boundary after the start ends one visible character. An "e" followed by a combining accent
// is two QChars but counts as 1; an empty text gives 0.
int visibleLength(const QString &text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  int count = 0;
  while (finder.toNextBoundary() >= 0)
    ++count;
  return count;
}

QString limitNote(const QString &text) { return text.left(endOfVisible(text, reportNoteLimit)); }

QCoro::Task<> showReportSheet(QObject *context, Api *api, QString kind, QString owner, qint64 targetId,
                              QString src) {
  // The context can be destroyed during either wait below, so it is tested again after each.
  QPointer<QObject> caller(context);
  const Json reasons = co_await loadReasons(api);
  if (!caller)
    co_return;
  if (reasons.empty()) {
    legalToast(caller, legalSomethingWrong);
    co_return;
  }
  const QVariantMap properties{{"api", QVariant::fromValue(api)}, {"reasons", QVariant::fromValue(reasons)},
                               {"kind", kind},  {"owner", owner},
                               {"targetId", targetId},         {"src", src}};
  const QVariant result = co_await showLegalView(caller, QStringLiteral("ReportSheet.qml"), properties);
  // A sheet closed without sending gives an invalid QVariant, so the type is checked before the
  // value.
  if (caller && result.metaType() == QMetaType::fromType<bool>() && result.toBool())
    legalToast(caller, QStringLiteral("Thank you. Your report was sent and will be reviewed."));
}

QCoro::Task<> reportWithSheet(QObject *context, nav::ReportTarget target) {
  co_await showReportSheet(context, Nav::instance()->api(), target.kind, target.owner, target.targetId, target.src);
}

ReportSheetState::ReportSheetState(QObject *parent) : LegalFormState(parent) {}

// A variant that holds anything but a Json value is not converted; it gives no reasons.
void ReportSheetState::setReasonsVariant(const QVariant &reasons) {
  setReasons(reasons.metaType() == QMetaType::fromType<Json>() ? reasons.value<Json>() : Json::array());
}

void ReportSheetState::setReasons(Json reasons) {
  reasons_ = reasons.is_array() ? std::move(reasons) : Json::array();
  emit changed();
}

void ReportSheetState::setTarget(QString kind, QString owner, qint64 targetId, QString src) {
  kind_ = std::move(kind);
  owner_ = std::move(owner);
  targetId_ = targetId;
  src_ = std::move(src);
  emit changed();
}

QVariantList ReportSheetState::reasonList() const {
  QVariantList out;
  for (const Json &r : reasons_)
    if (r.is_object())
      out << QVariantMap{{"key", tolerant::text(r, "key")}, {"label", tolerant::text(r, "label")}};
  return out;
}

void ReportSheetState::setReason(const QString &key) {
  // Before the first choice reason_ is unset and equals no key, so even an empty key would count
  // as a choice.
  if (reason_ == key)
    return;
  reason_ = key;
  emit changed();
}

void ReportSheetState::setNote(const QString &note) {
  const QString kept = limitNote(note);
  // With 1000 characters stored and 1001 typed, the cut text equals note_ but not the input, so
  // the early return is not taken.
  if (note_ == kept && kept == note)
    return;
  note_ = kept;
  emit changed(); // also when the note was cut, so the field shows what was kept
}

// The note is trimmed only here, so noteLength() still counts blanks at its ends.
JsonBody ReportSheetState::request() const {
  return JsonBody{{"kind", kind_.toStdString()},       {"target_id", targetId_},
                  {"src", src_.toStdString()},         {"owner", owner_.toStdString()},
                  {"reason", reason().toStdString()}, {"note", note_.trimmed().toStdString()}};
}

// A QCoro task starts at once and runs on after the returned object is dropped.
void ReportSheetState::send() { sendSteps(); }

QCoro::Task<> ReportSheetState::sendSteps() {
  // The body is built before the send starts, so edits made while it runs do not change what goes
  // out.
  if (!canSend())
    co_return;
  // A local, not a temporary: g++ 12 destroys temporaries inside co_await twice.
  LegalCalls send = [body = request()](Api *api) -> QCoro::Task<> {
    co_await api->postJson(QStringLiteral("/legal/api/report"), body);
  };
  co_await submit(std::move(send));
}
