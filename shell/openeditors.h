#pragma once

#include "shell/viewgate.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace Zelk {

// Every open editor of one controller: a host may open several views of it,
// and each keeps following meters and diagrams until it closes. The list
// changes on the user-interface thread only; notify may read it on the audio
// thread under a pass of the controller's view gate. A change publishes a new
// list and frees the old one once no pass that may still read it is left, so
// a reader never locks, waits or allocates.
template <typename Editor> class OpenEditors {
public:
    OpenEditors() = default;
    ~OpenEditors() { delete list.load(); }
    OpenEditors(const OpenEditors&) = delete;
    OpenEditors& operator=(const OpenEditors&) = delete;

    void add(Editor* editor, const ViewGate& gate)
    {
        auto* next = new List(current());
        next->push_back(editor);
        publish(next, gate);
    }

    // Takes out exactly the editor that goes; one not in the list changes nothing.
    template <typename Base> void remove(const Base* editor, const ViewGate& gate)
    {
        List next = current();
        const auto before = next.size();
        std::erase_if(next, [editor](Editor* e) { return static_cast<const Base*>(e) == editor; });
        if (next.size() != before)
            publish(next.empty() ? nullptr : new List(std::move(next)), gate);
    }

    void clear(const ViewGate& gate)
    {
        if (list.load())
            publish(nullptr, gate);
    }

    // Calls f with each open editor, oldest first.
    template <typename F> void forEach(F&& f) const
    {
        if (const List* editors = list.load())
            for (Editor* editor : *editors)
                f(*editor);
    }

private:
    using List = std::vector<Editor*>;

    List current() const
    {
        const List* editors = list.load();
        return editors ? *editors : List{};
    }

    void publish(List* next, const ViewGate& gate)
    {
        List* old = list.exchange(next);
        gate.waitForPasses();
        delete old;
    }

    std::atomic<List*> list{nullptr};
};

} // namespace Zelk
