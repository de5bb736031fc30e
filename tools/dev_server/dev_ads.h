// The ads centre of the development server: a verified business with a wallet, payments and
// ads in several states. Saving the business, top-ups with their references, state changes,
// new and changed ads all change the record, so the ads screens can be used by hand.
#pragma once

#include "test_server.h"

#include <nlohmann/json.hpp>

class DevAds {
public:
  void install(TestServer &server);

private:
  CannedReply saveBusiness(const RecordedRequest &request);
  CannedReply topUp(const RecordedRequest &request);
  CannedReply sendUtr(int entry, const RecordedRequest &request);
  CannedReply setState(int ad, const RecordedRequest &request);
  CannedReply saveAd(int ad, const RecordedRequest &request);
  void routeEntry(int entry);
  void routeAd(int ad);
  nlohmann::json *findIn(const char *list, int id);

  TestServer *server_ = nullptr;
  nlohmann::json record_;
  int lastEntry_ = 0;
  int lastAd_ = 0;
};
