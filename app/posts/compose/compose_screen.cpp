/*
 * Keeps the state of the page that writes or shares a post and turns it into a single request. The
 * opener sets its values first; start() then copies them into the editable form and begins to load
 * friends and, unless this is a share, groups. Edits change that form state and emit signals so
 * that bound properties are read again. send() checks the form, builds the request through
 * newPost() and waits for the service before it closes the page or hands over to the guard screen.
 */
#include "compose_screen.h"

#include "i18n.h"
#include "nav.h"
#include "pelora_service.h"
#include "pickers.h"
#include "post_body.h"
#include "post_card.h"
#include "text_limit.h"

#include <QPointer>

namespace compose_screen {

// Sharing a share does not build a chain: for post 9, which itself shares post 4, the result is 4.
qint64 shareIdOf(const Post &post) { return post.shared ? post.shared->id : post.id; }

Post previewOf(const Post &post) {
  if (!post.shared)
    return post;
  const SharedPost &inner = *post.shared;
  Post preview;
  preview.id = inner.id;
  preview.owner = inner.owner;
  preview.text = inner.text;
  preview.bgCss = inner.bgCss;
  preview.bgDark = inner.bgDark;
  preview.media = inner.media;
  preview.card = inner.card;
  preview.kind = QStringLiteral("text");
  preview.visibility = QStringLiteral("friends");
  return preview;
}

QStringList pollAnswers(const QStringList &answers) {
  QStringList filled;
  for (const QString &answer : answers)
    if (!answer.trimmed().isEmpty())
      filled << answer.trimmed();
  return filled;
}

} // namespace compose_screen

ComposeScreenState::ComposeScreenState(QObject *parent) : PostFormState(parent) {}

QVariant ComposeScreenState::sharePost() const { return postVariant(sharePost_); }

void ComposeScreenState::setSharePost(const QVariant &post) {
  sharePost_ = postFromVariant(post);
  emit changed();
}

QVariant ComposeScreenState::card() const { return card_ ? QVariant::fromValue(*card_) : QVariant(); }

void ComposeScreenState::setCard(const QVariant &card) {
  // A value that does not convert to a LinkCard, such as an invalid QVariant, clears the card,
  // which also ends sharing mode unless a share post is set.
  card_ = card.canConvert<LinkCard>() ? std::optional(card.value<LinkCard>()) : std::nullopt;
  emit changed();
}

void ComposeScreenState::setGroupId(qint64 id) {
  groupId_ = id;
  emit changed();
}

void ComposeScreenState::setInitialText(const QString &text) {
  initialText_ = text;
  emit changed();
}

QVariantList ComposeScreenState::initialFiles() const {
  QVariantList rows;
  for (const UploadFile &file : initialFiles_)
    rows << QVariant::fromValue(pickers::PickedFile(file));
  return rows;
}

void ComposeScreenState::setInitialFiles(const QVariantList &files) {
  initialFiles_.clear();
  for (const QVariant &value : files)
    if (value.canConvert<pickers::PickedFile>())
      initialFiles_.push_back(value.value<pickers::PickedFile>().file);
  emit changed();
}

// Needs the opener's values in place, because sharing() picks the starting audience and decides
// whether groups are loaded. The chooser later changes group_ only, so groupId_ still holds what
// the opener gave. Neither load is awaited; the form can be used before the lists arrive.
void ComposeScreenState::start() {
  setText(initialText_);
  setFiles(initialFiles_);
  setVis(sharing() ? QStringLiteral("public") : QStringLiteral("friends"));
  group_ = groupId_;
  answers_ = QStringList(compose_screen::firstAnswers, QString());
  emit changed();
  emit answersChanged();
  if (!sharing())
    loadGroups();
  loadFriends();
}

QCoro::Task<> ComposeScreenState::loadGroups() {
  // The page may be destroyed while the request is away, so after the co_await only self is used,
  // and an answer for a page no longer shown is dropped.
  QPointer<ComposeScreenState> self(this);
  try {
    const GroupLists lists = co_await service()->groups();
    if (!self || !nav::isShown(self))
      co_return;
    self->groups_.clear();
    for (const Group &group : lists.mine)
      if (group.isMember())
        self->groups_ << group;
    emit self->changed();
  } catch (...) {
    // Without groups the group choice stays hidden.
  }
}

QCoro::Task<> ComposeScreenState::loadFriends() {
  QPointer<ComposeScreenState> self(this);
  try {
    const FriendsData data = co_await service()->friends();
    if (!self || !nav::isShown(self))
      co_return;
    self->friends_ = data.friends;
    emit self->changed();
    emit self->tagsChanged();
  } catch (...) {
    // Without friends there is nothing to tag.
  }
}

QString ComposeScreenState::title() const {
  return i18n::t(sharing() ? QStringLiteral("Share to VELUNA Pelora") : QStringLiteral("Create a post"));
}

QString ComposeScreenState::actionLabel() const {
  return i18n::t(sharing() ? QStringLiteral("Share now") : QStringLiteral("Post"));
}

QString ComposeScreenState::hint() const {
  if (sharing())
    return i18n::t(QStringLiteral("Say something about this…"));
  return i18n::t(group_ > 0 ? QStringLiteral("Write something to your group…") : QStringLiteral("What is on your mind?"));
}

QString ComposeScreenState::previewOwner() const {
  return sharePost_ ? compose_screen::previewOf(*sharePost_).owner.name : QString();
}
QString ComposeScreenState::previewText() const {
  return sharePost_ ? compose_screen::previewOf(*sharePost_).text : QString();
}
QString ComposeScreenState::previewBgCss() const {
  return sharePost_ ? compose_screen::previewOf(*sharePost_).bgCss : QString();
}
bool ComposeScreenState::previewBgDark() const {
  return sharePost_ && compose_screen::previewOf(*sharePost_).bgDark;
}
QVariant ComposeScreenState::previewMedia() const {
  return post_body::mediaToQml(sharePost_ ? compose_screen::previewOf(*sharePost_).media : QList<MediaItem>());
}
QVariant ComposeScreenState::previewCard() const {
  return sharePost_ ? post_body::cardToQml(compose_screen::previewOf(*sharePost_).card) : QVariant();
}
QVariant ComposeScreenState::linkCard() const { return post_body::cardToQml(card_); }

// Until the option record is loaded the built-in default applies, so answers can be added before
// then.
int ComposeScreenState::answerLimit() const { return int(meta() ? meta()->pollMax : Meta::defaultPollMax); }

QString ComposeScreenState::tagLabel() const {
  const QString label = i18n::t(QStringLiteral("Tag friends"));
  return tags_.isEmpty() ? label : label + QStringLiteral(" (") + QString::number(tags_.size()) + QLatin1Char(')');
}

QVariantList ComposeScreenState::groupRows() const {
  QVariantList rows{QVariantMap{{"id", qint64(0)}, {"label", i18n::t(QStringLiteral("My timeline"))}}};
  for (const Group &group : groups_)
    rows << QVariantMap{{"id", group.id}, {"label", QStringLiteral("👥 ") + group.name}};
  return rows;
}

// Row 0 is the timeline, so the group at position i sits in row i + 1: the third group gives 3. A
// group set by the opener gives -1 while the groups are still loading, or when it is not among
// those kept.
int ComposeScreenState::groupIndex() const {
  if (group_ == 0)
    return 0;
  for (int i = 0; i < groups_.size(); ++i)
    if (groups_.at(i).id == group_)
      return i + 1;
  return -1;
}

void ComposeScreenState::chooseGroup(int index) {
  // The reverse of groupIndex(). Row 0 and indexes outside the list mean the timeline: with two
  // groups, 2 picks the second and 3 gives 0.
  const qint64 chosen = index >= 1 && index <= groups_.size() ? groups_.at(index - 1).id : 0;
  if (chosen == group_)
    return;
  group_ = chosen;
  emit changed();
}

void ComposeScreenState::setAiMade(bool on) {
  if (aiMade_ == on)
    return;
  aiMade_ = on;
  emit changed();
}

bool ComposeScreenState::backgroundAllowed() const {
  return files().empty() && toolItems() == 0 && !sharing() && !poll_ && shortEnough();
}

// Unlike showBackgrounds(), which offers the choice, this also needs a background to be chosen.
bool ComposeScreenState::coloured() const { return backgroundAllowed() && chosenBackground(); }

bool ComposeScreenState::showBackgrounds() const { return backgroundAllowed() && hasMeta(); }

void ComposeScreenState::togglePoll() {
  // The typed answers stay in answers_ while poll mode is off, so switching it on again brings
  // them back.
  poll_ = !poll_;
  emit changed();
}

void ComposeScreenState::setAnswer(int index, const QString &text) {
  if (index < 0 || index >= answers_.size())
    return;
  const QString kept = text_limit::cut(text, compose_screen::maxAnswer);
  // When the text was cut, the signal goes out even if the stored answer stays the same. A field
  // holding 81 characters over a stored 80 must be told to show the stored text again.
  if (kept == answers_.at(index) && kept == text)
    return;
  answers_[index] = kept;
  emit answersChanged();
}

void ComposeScreenState::addAnswer() {
  if (!canAddAnswer())
    return;
  answers_ << QString();
  emit answersChanged();
}

void ComposeScreenState::toggleTag(const QString &username) {
  // removeOne() returns false when the name was not ticked, and only then is it added, so no name
  // is listed twice.
  if (!tags_.removeOne(username))
    tags_ << username;
  emit tagsChanged();
}

// Case is ignored, and name and username are searched as one string, so "asha r" finds a name
// ending in Asha with the username ravi. An empty query matches each friend.
QVariantList ComposeScreenState::friendRows(const QString &query) const {
  const QString wanted = query.toLower();
  QVariantList rows;
  for (const Person &person : friends_)
    if ((person.name + QLatin1Char(' ') + person.username).toLower().contains(wanted))
      rows << QVariantMap{{"username", person.username}, {"name", person.name}, {"tagged", tags_.contains(person.username)}};
  return rows;
}

void ComposeScreenState::take(std::vector<UploadFile> picked) {
  if (picked.empty())
    return;
  std::vector<UploadFile> all = files();
  all.insert(all.end(), picked.begin(), picked.end());
  if (all.size() > size_t(post_form::maxFiles)) {
    // Earlier files come first in the list, so the cut drops the last of the new picks.
    all.resize(post_form::maxFiles);
    nav::toast(this, QString::fromUtf8(post_form::tooManyFiles));
  }
  setFiles(std::move(all));
  setBg(QString()); // files always drop the background
}

bool ComposeScreenState::somethingToPost() const {
  return !text().trimmed().isEmpty() || !files().empty() || toolItems() > 0 || sharing();
}

NewPost ComposeScreenState::newPost() const {
  NewPost post;
  post.text = text().trimmed();
  // The stored background may outlast the moment a toolbox item is added, so it is left out here.
  post.bg = !files().empty() || toolItems() > 0 ? QString() : bg();
  // A post to a group takes the fixed audience "group", whatever vis() still holds; the audience
  // choice is hidden then.
  post.visibility = group_ < 1 ? vis() : QStringLiteral("group");
  post.feeling = feeling().trimmed();
  post.groupId = group_;
  post.shareId = sharePost_ ? compose_screen::shareIdOf(*sharePost_) : 0;
  post.card = card_;
  post.aiMade = aiMade_;
  post.tags = tags_;
  post.poll = poll_ ? compose_screen::pollAnswers(answers_) : QStringList();
  post.files = files();
  post.extras = sharing() ? PostExtras{} : toolExtras();
  return post;
}

QCoro::Task<> ComposeScreenState::send() {
  // A second tap while a request is under way must not create the post twice.
  if (busy())
    co_return;
  if (!somethingToPost()) {
    nav::toast(this, QStringLiteral("Write something or add a photo first."));
    co_return;
  }
  // The text is the question. Blank answers do not count: "Yes", " ", "No" passes with two, while
  // "Yes" alone is refused.
  if (poll_ && (text().trimmed().isEmpty() || compose_screen::pollAnswers(answers_).size() < 2)) {
    nav::toast(this, QStringLiteral("Write the question and at least two answers."));
    co_return;
  }
  QPointer<ComposeScreenState> self(this);
  setBusy(true);
  try {
    const NewPost post = newPost();
    const PostRef made = co_await service()->createPost(post);
    if (!self || !nav::isShown(self))
      co_return;
    if (made->held()) {
      nav::openGuard(self, QStringLiteral("held"), true); // the opener's wait ends without true
    } else {
      if (made->waiting())
        nav::toast(self, QStringLiteral("Thank you. Your post shows in the group once an admin lets it in."));
      nav::close(self, true);
    }
  } catch (...) {
    // An error leaves the page open with its form as it was, so the user can send again.
    if (self)
      nav::showApiError(self, std::current_exception());
  }
  // Tested once more, since the page may be gone after the wait or the close.
  if (self)
    self->setBusy(false);
}
