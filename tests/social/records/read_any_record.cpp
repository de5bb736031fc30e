/*
 * Pushes one byte string through the parsers and record readers and throws the results away, since
 * only surviving the read matters. The raw bytes first go to the two parsers that take plain text.
 * If they also form valid JSON, the parsed value is handed to each entry of a table built once. A
 * ReadError ends just the reader that raised it.
 */
#include "read_any_record.h"

#include "ad_records.h"
#include "json_read.h"
#include "models.h"
#include "page_records.h"

#include <functional>
#include <string_view>

namespace {

using Reader = std::function<void(const Json &)>;

template <class T>
Reader record()
{
  // The cast drops the result on purpose; the read itself is the test.
  return [](const Json &j) { (void)T::fromJson(j); };
}

const std::vector<Reader> &readers()
{
  static const std::vector<Reader> all{
      record<Person>(), record<Post>(), record<Comment>(), record<Notice>(), record<Group>(),
      record<Reactions>(), record<Poll>(), record<PollOption>(), record<SharedPost>(),
      record<LinkCard>(), record<MediaItem>(), record<Choice>(), record<Background>(),
      record<FlierTheme>(), record<FeedAd>(), record<AdMedia>(),
      record<Badges>(), record<StoryRing>(), record<FeedPage>(), record<Thread>(), record<About>(),
      record<Photo>(), record<LifeEvent>(), record<ProfileData>(), record<FriendsData>(),
      record<GroupData>(), record<StoryItem>(), record<Sticker>(),
      [](const Json &j) {
        const Meta meta = Meta::fromJson(j);
        // Looks up keys the input itself supplied, so odd keys reach the lookups too.
        for (const Choice &c : meta.reactions)
          (void)meta.labelOf(c.key), (void)meta.emojiOf(c.key);
        for (const Background &b : meta.backgrounds)
          (void)models::bgColors(b.css);
      },
      [](const Json &j) { (void)FeedAd::listOf(j); },
      [](const Json &j) { (void)BizInfo::maybe(j); },
      [](const Json &j) { (void)tolerant::refsOf<PostRef>(j); },
      [](const Json &j) {
        (void)tolerant::text(j), (void)tolerant::integer(j), (void)tolerant::flag(j);
        if (const auto card = LinkCard::fromJson(j))
          (void)card->rawText(QStringLiteral("day"));
      },
  };
  return all;
}

} // namespace

void readAnyRecord(const std::uint8_t *data, std::size_t size)
{
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  (void)tolerant::parseInteger(bytes);
  (void)models::bgColors(QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));

  // With exceptions off, malformed input comes back as a discarded value, which must not reach the
  // readers.
  const Json j = Json::parse(bytes, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded())
    return;
  for (const Reader &read : readers()) {
    // The try sits inside the loop so that later readers still run.
    try {
      read(j);
    } catch (const ReadError &) {
      // A mistyped nested value: the expected way for a read to fail.
    }
  }
}
