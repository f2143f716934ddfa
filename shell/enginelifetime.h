#pragma once

namespace Zelk {

// Engines whose records hold buffers between CoreCreate and CoreDestroy:
// `created` tells whether the record holds any, so none is released twice.

// Releases the record's buffers if it holds any.
template <typename Destroy> void releaseEngine(bool& created, Destroy&& destroy)
{
    if (created) {
        destroy();
        created = false;
    }
}

// Follows the host's activation: a fresh record on every activation (a second
// one without deactivation must not leak the first buffers), none after it.
template <typename Create, typename Destroy>
void followActivation(bool active, bool& created, Create&& create, Destroy&& destroy)
{
    releaseEngine(created, destroy);
    if (active) {
        create();
        created = true;
    }
}

} // namespace Zelk
