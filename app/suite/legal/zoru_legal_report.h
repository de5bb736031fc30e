// Reporting a post, comment, group, person or ad to the platform's moderators.
//
// C++:  co_await showReportSheet(this, api, "pelora_post", post->owner, post->id, "/pelora/p/" + QString::number(post->id));
//       co_await showReportSheet(this, api, "pelora_comment", comment.owner, comment.id, "/pelora/p/" + QString::number(threadPostId));
//       co_await showReportSheet(this, api, "pelora_group", group.owner, group.id, "/pelora/g/" + QString::number(group.id));
//       co_await showReportSheet(this, api, "profile", username, 0);
//       co_await showReportSheet(this, api, "ad", ad.owner, ad.id);
//         context: the calling screen (an item of it, or a QObject below one); once it is gone
//         nothing more is shown. Snack bars tell the outcome; nothing is returned.
#pragma once

#include "api.h"
#include "zoru_legal_form.h"
#include "nav.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

QCoro::Task<> showReportSheet(QObject *context, Api *api, QString kind, QString owner, qint64 targetId,
                              QString src = {});

// The sheet as nav's reporting hook, through the signed-in session's Api:
//   nav::setReportSheet(&reportWithSheet);   — the root, once; screens call nav::showReport.
QCoro::Task<> reportWithSheet(QObject *context, nav::ReportTarget target);

// The reasons a legal status record offers: the object elements of "report_reasons".
Json reportReasons(const Json &status);

// The most characters (as the user sees them) a report's note may hold.
inline constexpr int reportNoteLimit = 1000;
int visibleLength(const QString &text);
// The text cut to reportNoteLimit visible characters.
QString limitNote(const QString &text);

// The report sheet's state, made by the view (legal/ReportSheet.qml) from the view's
// properties. `finished(true)` once the report was sent.
class ReportSheetState : public LegalFormState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant reasons READ reasonsVariant WRITE setReasonsVariant NOTIFY changed)
  Q_PROPERTY(QString kind MEMBER kind_ NOTIFY changed)
  Q_PROPERTY(QString src MEMBER src_ NOTIFY changed)
  Q_PROPERTY(QString owner MEMBER owner_ NOTIFY changed)
  Q_PROPERTY(qint64 targetId MEMBER targetId_ NOTIFY changed)
  // [{key, label}] in the server's order; labels are shown as they come.
  Q_PROPERTY(QVariantList reasonList READ reasonList NOTIFY changed)
  Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY changed)
  Q_PROPERTY(bool hasReason READ hasReason NOTIFY changed)
  Q_PROPERTY(QString note READ note WRITE setNote NOTIFY changed)
  Q_PROPERTY(int noteLength READ noteLength NOTIFY changed)
  Q_PROPERTY(int noteLimit READ noteLimit CONSTANT)
  Q_PROPERTY(bool sending READ busy NOTIFY changed)
  Q_PROPERTY(bool canSend READ canSend NOTIFY changed)

public:
  explicit ReportSheetState(QObject *parent = nullptr);

  QVariant reasonsVariant() const { return QVariant::fromValue(reasons_); }
  void setReasonsVariant(const QVariant &reasons);
  void setReasons(Json reasons);
  void setTarget(QString kind, QString owner, qint64 targetId, QString src);

  QVariantList reasonList() const;
  QString reason() const { return reason_.value_or(QString()); }
  void setReason(const QString &key);
  bool hasReason() const { return reason_.has_value(); }
  QString note() const { return note_; }
  // Keeps at most noteLimit visible characters.
  void setNote(const QString &note);
  int noteLength() const { return visibleLength(note_); }
  int noteLimit() const { return reportNoteLimit; }
  bool sending() const { return busy(); }
  bool canSend() const { return reason_.has_value() && !busy(); }

  // The request body of the report as it would be sent now.
  JsonBody request() const;
  Q_INVOKABLE void send();
  QCoro::Task<> sendSteps();

private:
  Json reasons_ = Json::array();
  QString kind_, src_, owner_;
  qint64 targetId_ = 0;
  std::optional<QString> reason_;
  QString note_;
};
