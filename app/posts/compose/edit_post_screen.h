// The page that changes a post the user made: its text, background, feeling and audience,
// and for text, photo, video and audio posts its media (kept items can be taken out, new
// files and toolbox items added). Pushed through nav::openScreen("EditPostScreen", {post});
// it closes with the PostRef the server returned, which the opener shows in place of its
// copy, or with nothing when the user leaves.
//
// QML:  EditPostScreenState { id: edit; pelora: peloraState; post: page.post }
//       edit.requestSave(); edit.removeKept(index); edit.addMedia()
#pragma once

#include "pelora_service.h"
#include "post_form.h"

#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

namespace edit_post_screen {
constexpr int maxFeeling = 40;
// Only such posts can change their media.
bool mediaKind(const QString &kind);
} // namespace edit_post_screen

class EditPostScreenState : public PostFormState {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariant post READ post WRITE setPost NOTIFY postChanged) // PostRef
  Q_PROPERTY(bool held READ held NOTIFY postChanged)
  Q_PROPERTY(bool mediaOk READ mediaOk NOTIFY postChanged)
  Q_PROPERTY(QVariantList kept READ keptRows NOTIFY changed) // {url, video, audio, sticker, address}
  Q_PROPERTY(bool showMedia READ showMedia NOTIFY changed)   // the "Photos and videos" row

public:
  explicit EditPostScreenState(QObject *parent = nullptr);

  QVariant post() const;
  void setPost(const QVariant &post);
  bool held() const { return post_ && post_->held(); }
  bool mediaOk() const { return post_ && edit_post_screen::mediaKind(post_->kind); }
  const QList<MediaItem> &kept() const { return keep_; }
  QVariantList keptRows() const;
  bool showMedia() const { return mediaOk() && (!keep_.isEmpty() || !files().empty()); }
  // Kept items, new files, and every item of the toolbox.
  bool hasMedia() const { return !keep_.isEmpty() || !files().empty() || toolItems() > 0; }
  bool backgroundPossible() const;
  // Places left for new files (may be negative).
  int room() const;
  bool mediaChanged() const;

  int feelingLimit() const override { return edit_post_screen::maxFeeling; }
  bool coloured() const override;
  bool showBackgrounds() const override { return backgroundPossible() && !hasMedia() && hasMeta(); }
  bool showAudience() const override { return post_ && !post_->groupId && hasMeta(); }

  Q_INVOKABLE void removeKept(int index);
  void take(std::vector<UploadFile> files) override;
  // The change as it will be sent.
  PostEdit edit() const;
  QCoro::Task<> save();
  Q_INVOKABLE void requestSave() { save(); }

signals:
  void postChanged();

protected:
  // An empty choice keeps the audience as it is.
  QString emptyAudience() const override { return vis(); }

private:
  PostRef post_;
  QList<MediaItem> keep_;
};
