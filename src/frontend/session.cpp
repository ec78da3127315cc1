/*
 * Holds the program's one session and returns it to start values.
 */
#include "frontend/session.h"

Session session;

void ResetSession(Session& s) {
    s = Session();
    SetStartPosition(s.game);
}
