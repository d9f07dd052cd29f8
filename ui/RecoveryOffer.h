// The offer at start to reopen the recovery copy a run that did not end
// properly left (document/RecoveryCopy.h).
#pragma once

// At start, once the windows are up: when a run that did not end properly
// left a copy, asks (a message box) whether to reopen it. The copy goes
// either way, once this run has its own. True when it was reopened.
bool OfferRecoveryCopy();
