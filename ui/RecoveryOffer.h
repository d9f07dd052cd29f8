// The offer at start to reopen the recovery copy a run that did not end
// properly left (document/RecoveryCopy.h), and the word that this run keeps
// no copies.
#pragma once

// At start, once the windows are up: when a run that did not end properly
// left a copy, asks (a message box) whether to reopen it. A copy declined
// goes, and one reopened goes once this run has its own; one that cannot be
// opened is kept where it is no longer offered, and the box that says so
// names where it is. True when it was reopened.
bool OfferRecoveryCopy();

// Once a frame, after the copy's tick: when a copy could not be made or
// written, says so in a message box, once a run. It waits while another
// modal window is open, so it never comes between the user and that one.
void TellRecoveryCopyProblem();
