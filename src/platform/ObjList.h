// The one list type of the game: owns its elements, keeps insertion order, and can be walked
// while the walk's callback removes elements (itself or others) or appends new ones.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace plat {

// Walk rules (every game loop over effects, flights and widgets relies on them):
// - an element removed during a walk is not visited afterwards; the walk goes on with the next
//   element that is still in the list;
// - the element being visited stays alive until its callback returns, even if it removed
//   itself and nothing else holds it;
// - elements appended during a walk are first visited by the next walk;
// - null entries are kept, counted and skipped by walks.
template <class T>
class ObjList {
public:
    using Ptr = std::shared_ptr<T>;

    ObjList() = default;
    ObjList(const ObjList&) = delete;
    ObjList& operator=(const ObjList&) = delete;
    ~ObjList() { clear(); }

    void addLast(Ptr p) {
        auto n = std::make_shared<Node>();
        n->value = std::move(p);
        n->seq = nextSeq_++;
        n->prev = tail_;
        if (tail_)
            tail_->next = n;
        else
            head_ = n;
        tail_ = n.get();
        ++count_;
    }

    // Removes the first entry holding this element; false when it is not in the list.
    bool remove(const T* p) {
        for (Node* n = head_.get(); n; n = n->next.get())
            if (n->value.get() == p) {
                unlink(n);
                return true;
            }
        return false;
    }
    bool remove(const Ptr& p) { return remove(p.get()); }

    bool contains(const T* p) const {
        for (Node* n = head_.get(); n; n = n->next.get())
            if (n->value.get() == p) return true;
        return false;
    }
    bool contains(const Ptr& p) const { return contains(p.get()); }

    int count() const { return count_; }
    bool empty() const { return count_ == 0; }

    // Entry i counted from 0 (null entries count); null when out of range.
    Ptr at(int i) const {
        if (i < 0) return nullptr;
        for (Node* n = head_.get(); n; n = n->next.get())
            if (i-- == 0) return n->value;
        return nullptr;
    }
    Ptr first() const { return head_ ? head_->value : nullptr; }
    Ptr last() const { return tail_ ? tail_->value : nullptr; }

    void clear() {
        // Iterative, so a long list cannot overflow the stack through chained destructors.
        std::shared_ptr<Node> n = std::move(head_);
        tail_ = nullptr;
        count_ = 0;
        while (n) {
            n->removed = true;
            std::shared_ptr<Node> next = n->next;
            if (n.use_count() == 1) n->next.reset();  // not held by a walk: break the chain
            n->prev = nullptr;
            n = std::move(next);
        }
    }

    // Calls fn(const Ptr&) for every non-null element present when the walk began and still
    // present when its turn comes.
    template <class F>
    void forEach(F&& fn) {
        const std::uint64_t limit = nextSeq_;
        std::shared_ptr<Node> n = head_;
        while (n && n->seq < limit) {
            if (!n->removed && n->value) {
                Ptr keep = n->value;  // the element outlives its own removal inside fn
                fn(keep);
            }
            std::shared_ptr<Node> next = n->next;
            while (next && next->removed) next = next->next;
            n = std::move(next);
        }
    }

    // Walks only the elements that are of kind U.
    template <class U, class F>
    void forEachOf(F&& fn) {
        forEach([&](const Ptr& p) {
            if (auto u = std::dynamic_pointer_cast<U>(p)) fn(u);
        });
    }

    // Stable sort by a "less" comparison; not to be called during a walk of this list.
    template <class Less>
    void sort(Less less) {
        std::vector<Ptr> v = toVector();
        std::stable_sort(v.begin(), v.end(), less);
        clear();
        for (auto& p : v) addLast(std::move(p));
    }

    // A copy of the entries in order (null entries included).
    std::vector<Ptr> toVector() const {
        std::vector<Ptr> v;
        v.reserve(static_cast<std::size_t>(count_));
        for (Node* n = head_.get(); n; n = n->next.get()) v.push_back(n->value);
        return v;
    }

private:
    struct Node {
        Ptr value;
        std::shared_ptr<Node> next;  // kept on removal, so a walk standing here can go on
        Node* prev = nullptr;
        std::uint64_t seq = 0;
        bool removed = false;
    };

    void unlink(Node* n) {
        n->removed = true;
        std::shared_ptr<Node> self = n->prev ? n->prev->next : head_;  // keep alive while relinking
        if (n->next)
            n->next->prev = n->prev;
        else
            tail_ = n->prev;
        if (n->prev)
            n->prev->next = n->next;
        else
            head_ = n->next;
        n->prev = nullptr;
        --count_;
        // n->next stays: a walk holding n moves on through it. If nothing holds n, it dies here
        // together with its value.
        self.reset();
    }

    std::shared_ptr<Node> head_;
    Node* tail_ = nullptr;
    int count_ = 0;
    std::uint64_t nextSeq_ = 0;
};

}  // namespace plat
