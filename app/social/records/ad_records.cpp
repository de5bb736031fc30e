#include "ad_records.h"

#include "json_read.h"

using namespace tolerant;

// FeedAd has a field named "text": it is read by a free function, where that field
// does not hide tolerant::text.

AdMedia AdMedia::fromJson(const Json &obj)
{
  return {text(obj, "url"), trueOnly(obj, "video")};
}

namespace {

// The object elements of a list, or of null; other elements are dropped.
template <class T>
QList<T> strictListOf(const Json &obj, std::string_view key)
{
  return listOf<T>(strictList(obj, key));
}

} // namespace

namespace {

FeedAd readFeedAd(const Json &obj)
{
  FeedAd ad;
  ad.id = integer(obj, "id");
  ad.after = integer(obj, "after");
  ad.owner = text(obj, "owner");
  ad.name = text(obj, "name");
  ad.avatar = text(obj, "avatar");
  ad.headline = text(obj, "headline");
  ad.text = text(obj, "text");
  ad.cta = text(obj, "cta");
  ad.ctaLabel = text(obj, "cta_label");
  ad.whyCity = text(obj, "why_city");
  ad.categoryLabel = text(obj, "category_label");
  ad.verified = trueOnly(obj, "verified");
  ad.media = strictListOf<AdMedia>(obj, "media");
  return ad;
}

} // namespace

FeedAd FeedAd::fromJson(const Json &obj)
{
  return readFeedAd(obj);
}

QList<FeedAd> FeedAd::listOf(const Json &v)
{
  if (v.is_null())
    return {};
  if (!v.is_array())
    throw ReadError("\"ads\" is not a list");
  return tolerant::listOf<FeedAd>(v);
}

std::optional<BizInfo> BizInfo::maybe(const Json &v)
{
  BizInfo b;
  b.name = text(v, "name");
  if (!v.is_object() || b.name.isEmpty())
    return std::nullopt;
  b.username = text(v, "username");
  b.categoryLabel = text(v, "category_label");
  b.about = text(v, "about");
  b.phone = text(v, "phone");
  b.website = text(v, "website");
  b.city = text(v, "city");
  b.shop = text(v, "shop");
  b.verified = trueOnly(v, "verified");
  return b;
}
