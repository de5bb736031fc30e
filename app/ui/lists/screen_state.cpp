/*
 * Holds the per-user state and hands out its service, throwing while either is missing.
 */
#include "screen_state.h"

#include "api.h"

void ScreenState::setPelora(PeloraState *pelora) {
  if (pelora == pelora_)
    return;
  pelora_ = pelora;
  emit peloraChanged();
}

PeloraService *ScreenState::service() const {
  if (!pelora_ || !pelora_->service())
    throw NetworkError("no service");
  return pelora_->service();
}
