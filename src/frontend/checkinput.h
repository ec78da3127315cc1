// Input handling while a search runs.
#pragma once

// Called by the searches every 8192 nodes; reads at most one waiting line and acts on it.
void CheckInput();
