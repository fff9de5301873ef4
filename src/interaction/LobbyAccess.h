#pragma once
// The lobby screen as the interaction systems see it: its entity carries the screen as a
// managed component and Active while the lobby is shown. Dragging and buying work then even
// though no day is running.

namespace lotmerge::UI {
class LobbyScreen;
}
