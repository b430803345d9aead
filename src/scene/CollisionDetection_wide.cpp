// The sphere query's four-way tree: how init folds the flat view and part trees
// into it, and the walk that finds a sphere's candidates in it.
#include "scene/CollisionDetection.h"

#include <xmmintrin.h>

#include <algorithm>
#include <limits>
#include <type_traits>

namespace
{
    constexpr float Infinity = std::numeric_limits<float>::infinity();

    struct Box
    {
        float low[3], high[3];
    };

    // A box every sphere reaches: a guard or a group that can hide nothing.
    constexpr Box Everywhere = {{-Infinity, -Infinity, -Infinity}, {Infinity, Infinity, Infinity}};

    // Whether every sphere that reaches `inner` also reaches `outer`, for the
    // single-precision test the walk makes: so when inner lies within outer on
    // every axis and is not inside out (NaN fails too).
    bool within(const Box& inner, const Box& outer)
    {
        for(int k = 0; k < 3; ++k)
            if(!(outer.low[k] <= inner.low[k] && inner.low[k] <= inner.high[k] && inner.high[k] <= outer.high[k]))
                return false;
        return true;
    }

    float halfArea(const Box& b)
    {
        const float x = b.high[0] - b.low[0], y = b.high[1] - b.low[1], z = b.high[2] - b.low[2];
        return x * y + y * z + z * x;
    }

    void setLane(float (&low)[3][4], float (&high)[3][4], unsigned int lane, const Box& box)
    {
        for(int k = 0; k < 3; ++k)
        {
            low[k][lane] = box.low[k];
            high[k][lane] = box.high[k];
        }
    }

    // Which of four boxes a sphere reaches, a bit per lane: the same steps as
    // the one-box test of the flat trees (the excess below the minimum or else
    // above the maximum, squares summed x, y, then z, at most the squared
    // radius), so that both answer alike to the last bit. Tidy boxes (minimum
    // at most maximum, no NaN) may take the excess as the largest of minimum -
    // centre, centre - maximum and 0, fewer steps to the same value; a centre
    // or a difference that is NaN gives 0 either way, as maxps returns its
    // second operand then.
    template<bool Tidy>
    unsigned int reaches(const float (&low)[3][4], const float (&high)[3][4], const __m128 (&centre)[3],
                         __m128 squaredRadius)
    {
        __m128 sum = _mm_setzero_ps();
        for(int k = 0; k < 3; ++k)
        {
            const __m128 l = _mm_load_ps(low[k]), h = _mm_load_ps(high[k]);
            __m128 excess;
            if(Tidy)
                excess = _mm_max_ps(_mm_max_ps(_mm_sub_ps(l, centre[k]), _mm_sub_ps(centre[k], h)), _mm_setzero_ps());
            else
            {
                const __m128 below = _mm_cmplt_ps(centre[k], l);
                const __m128 above = _mm_cmpgt_ps(centre[k], h);
                excess = _mm_or_ps(_mm_and_ps(below, _mm_sub_ps(l, centre[k])),
                                   _mm_andnot_ps(below, _mm_and_ps(above, _mm_sub_ps(centre[k], h))));
            }
            const __m128 square = _mm_mul_ps(excess, excess);
            sum = k == 0 ? square : _mm_add_ps(sum, square);
        }
        return static_cast<unsigned int>(_mm_movemask_ps(_mm_cmple_ps(sum, squaredRadius)));
    }

}

// Folds one flat tree into four-way nodes, breadth first. A node stands for a
// flat node whose own box its parent's slot has tested (or, at a root, that
// the query does not test): its slots start as that node's children, in order.
// Fewer than four: the slot with the largest box gives way to its children
// while they fit, its box kept as their guard unless they lie within it (so
// the walk still hides what the flat walk hides). More than four: runs of them
// go into groups whose box holds them all (a test that hides nothing).
struct CollisionDetection::WideBuild
{
    // The nodes as built, breadth first, and their guard boxes (mGuard an
    // index in `guards`, or NoWide).
    std::vector<WideNode>& wide;
    std::vector<Boxes4>& guards;
    const std::vector<Node>& nodes;
    // For the view tree: the four-way root of each part (NoWide for a part
    // that yields nothing); null for a part tree.
    const std::vector<uint32_t>* partRoots;

    struct Slot
    {
        uint32_t source;                 // flat index, unless a group
        std::vector<uint32_t> members;   // a group's flat indices
        Box box;
        Box guard;
        bool guarded;
    };
    struct Pending
    {
        uint32_t wide;
        std::vector<uint32_t> children;
    };
    std::vector<Pending> pending;

    Box boxOf(uint32_t i) const
    {
        const Node& n = nodes[i];
        return {{n.mMin[0], n.mMin[1], n.mMin[2]}, {n.mMax[0], n.mMax[1], n.mMax[2]}};
    }
    bool isLeaf(uint32_t i) const { return nodes[i].mEnd == i + 1; }
    // A leaf yields only when it names something the query reports.
    bool yields(uint32_t i) const
    {
        if(!isLeaf(i))
            return true;
        const int32_t leaf = nodes[i].mLeaf;
        return leaf >= 0 && (partRoots == nullptr || (*partRoots)[static_cast<size_t>(leaf)] != NoWide);
    }
    std::vector<uint32_t> childrenOf(uint32_t i) const
    {
        std::vector<uint32_t> list;
        for(uint32_t j = i + 1; j < nodes[i].mEnd; j = nodes[j].mEnd)
            if(yields(j))
                list.push_back(j);
        return list;
    }

    uint32_t newNode(std::vector<uint32_t> children)
    {
        wide.emplace_back();
        const auto index = static_cast<uint32_t>(wide.size() - 1);
        pending.push_back({index, std::move(children)});
        return index;
    }

    // The four-way tree of the given flat nodes; its root's index.
    uint32_t build(std::vector<uint32_t> top)
    {
        const uint32_t root = newNode(std::move(top));
        for(size_t next = 0; next < pending.size(); ++next)
        {
            // Moved out: fill appends to `pending`.
            Pending item = std::move(pending[next]);
            fill(item);
        }
        pending.clear();
        return root;
    }

    std::vector<Slot> slotsOf(const std::vector<uint32_t>& children) const
    {
        std::vector<Slot> slots;
        if(children.size() > 4)
        {
            // Four runs as even as can be; a run of one stays itself.
            for(size_t run = 0, from = 0; run < 4; ++run)
            {
                const size_t to = from + (children.size() - from) / (4 - run);
                if(to - from == 1)
                    slots.push_back({children[from], {}, boxOf(children[from]), Everywhere, false});
                else
                {
                    Slot group{0, {children.begin() + static_cast<long>(from), children.begin() + static_cast<long>(to)},
                               boxOf(children[from]), Everywhere, false};
                    for(uint32_t member : group.members)
                        for(int k = 0; k < 3; ++k)
                        {
                            group.box.low[k] = std::min(group.box.low[k], nodes[member].mMin[k]);
                            group.box.high[k] = std::max(group.box.high[k], nodes[member].mMax[k]);
                        }
                    for(uint32_t member : group.members)
                        if(!within(boxOf(member), group.box))
                            group.box = Everywhere;
                    slots.push_back(std::move(group));
                }
                from = to;
            }
            return slots;
        }
        for(uint32_t child : children)
            slots.push_back({child, {}, boxOf(child), Everywhere, false});
        for(;;)
        {
            size_t best = slots.size();
            float bestArea = 0.0f;
            std::vector<uint32_t> bestChildren;
            for(size_t s = 0; s < slots.size(); ++s)
            {
                const Slot& slot = slots[s];
                if(!slot.members.empty() || isLeaf(slot.source))
                    continue;
                std::vector<uint32_t> grand = childrenOf(slot.source);
                if(slots.size() - 1 + grand.size() > 4)
                    continue;
                // A guarded slot's children would need two guards unless they
                // lie within it.
                if(slot.guarded &&
                   !std::all_of(grand.begin(), grand.end(), [&](uint32_t g) { return within(boxOf(g), slot.box); }))
                    continue;
                const float area = halfArea(slot.box);
                if(best == slots.size() || area > bestArea)
                {
                    best = s;
                    bestArea = area;
                    bestChildren = std::move(grand);
                }
            }
            if(best == slots.size())
                return slots;
            const Slot parent = slots[best];
            std::vector<Slot> replacing;
            for(uint32_t g : bestChildren)
            {
                const Box box = boxOf(g);
                if(within(box, parent.box))
                    replacing.push_back({g, {}, box, parent.guard, parent.guarded});
                else
                    replacing.push_back({g, {}, box, parent.box, true});
            }
            slots.erase(slots.begin() + static_cast<long>(best));
            slots.insert(slots.begin() + static_cast<long>(best), replacing.begin(), replacing.end());
        }
    }

    void fill(const Pending& item)
    {
        const std::vector<Slot> slots = slotsOf(item.children);
        WideNode node{};
        Boxes4 guard{};
        bool guarded = false;
        for(unsigned int lane = 0; lane < 4; ++lane)
        {
            // Unused lanes hold an inside-out box, and are masked out as well.
            setLane(node.mBoxes.mMin, node.mBoxes.mMax, lane, {{Infinity, Infinity, Infinity}, {-Infinity, -Infinity, -Infinity}});
            setLane(guard.mMin, guard.mMax, lane, Everywhere);
        }
        node.mGuard = NoWide;
        for(unsigned int lane = 0; lane < slots.size(); ++lane)
        {
            const Slot& slot = slots[lane];
            const unsigned int bit = 1u << lane;
            if(!slot.members.empty())
            {
                node.mSlot[lane] = newNode(slot.members);
                node.mNodes |= bit;
            }
            else if(!isLeaf(slot.source))
            {
                node.mSlot[lane] = newNode(childrenOf(slot.source));
                node.mNodes |= bit;
            }
            else if(partRoots != nullptr)
            {
                node.mSlot[lane] = (*partRoots)[static_cast<size_t>(nodes[slot.source].mLeaf)];
                node.mNodes |= bit;
            }
            else
                node.mSlot[lane] = static_cast<uint32_t>(nodes[slot.source].mLeaf) | WideLeaf;
            node.mUsed |= bit;
            setLane(node.mBoxes.mMin, node.mBoxes.mMax, lane, slot.box);
            if(slot.guarded)
            {
                setLane(guard.mMin, guard.mMax, lane, slot.guard);
                guarded = true;
            }
        }
        if(guarded)
        {
            node.mGuard = static_cast<uint32_t>(guards.size());
            guards.push_back(guard);
        }
        wide[item.wide] = node;
    }
};

void CollisionDetection::buildWide()
{
    // Every part's tree below its root (the query tests the children of a
    // part's root, never the root's own box), then the view tree, whose leaves
    // lead to them. A part named by several view leaves is folded once.
    std::vector<WideNode> built;
    std::vector<Boxes4> guards;
    std::vector<uint32_t> partRoots(mPartRoots.size(), NoWide);
    for(size_t p = 0; p < mPartRoots.size(); ++p)
    {
        WideBuild part{built, guards, mPartNodes, nullptr, {}};
        const std::vector<uint32_t> children = part.childrenOf(mPartRoots[p]);
        if(!children.empty())
            partRoots[p] = part.build(children);
    }
    const auto partsEnd = static_cast<uint32_t>(built.size());
    WideBuild view{built, guards, mViewNodes, &partRoots, {}};
    // Below the view's top node, or the top node itself when it is a leaf.
    std::vector<uint32_t> top = mViewNodes.front().mEnd > 1 ? view.childrenOf(0) : std::vector<uint32_t>{0};
    if(!view.yields(0) && mViewNodes.front().mEnd == 1)
        top.clear();
    const uint32_t root = view.build(top);

    // The walk keeps up to three slots pending at each level: room for the
    // tallest path (and one more, written and not counted). Each build appends
    // children after their parent, and view nodes come after the part nodes
    // they lead to.
    std::vector<uint32_t> height(built.size(), 1);
    const auto measure = [&](uint32_t from, uint32_t to) {
        for(uint32_t w = to; w-- > from;)
            for(unsigned int lane = 0; lane < 4; ++lane)
                if(built[w].mNodes & (1u << lane))
                    height[w] = std::max(height[w], height[built[w].mSlot[lane]] + 1);
    };
    measure(0, partsEnd);
    measure(partsEnd, static_cast<uint32_t>(built.size()));
    mWideStack.assign(3 * height[root] + 2, 0);

    // Laid out depth first, so that a walk moves on through memory, with a
    // guarded node's guard boxes in the node after it. Node 0 holds boxes
    // every sphere reaches: the guard of the nodes that need none, so that
    // each node tests its guards without a branch. Parts no view leaf names
    // are left out.
    WideNode everywhere{};
    for(unsigned int lane = 0; lane < 4; ++lane)
        setLane(everywhere.mBoxes.mMin, everywhere.mBoxes.mMax, lane, Everywhere);
    mWide.assign(1, everywhere);
    std::vector<uint32_t> placed(built.size(), NoWide);
    std::vector<uint32_t> open{root};
    while(!open.empty())
    {
        const uint32_t w = open.back();
        open.pop_back();
        if(placed[w] != NoWide)
            continue;
        placed[w] = static_cast<uint32_t>(mWide.size());
        mWide.push_back(built[w]);
        if(built[w].mGuard != NoWide)
        {
            WideNode guard{};
            guard.mBoxes = guards[built[w].mGuard];
            mWide.back().mGuard = static_cast<uint32_t>(mWide.size());
            mWide.push_back(guard);
        }
        else
            mWide.back().mGuard = 0;
        for(unsigned int lane = 4; lane-- > 0;)
            if(built[w].mNodes & (1u << lane))
                open.push_back(built[w].mSlot[lane]);
    }
    for(WideNode& node : mWide)
        for(unsigned int lane = 0; lane < 4; ++lane)
            if(node.mNodes & (1u << lane))
                node.mSlot[lane] = placed[node.mSlot[lane]];
    mWideRoot = placed[root];

    // Guard nodes use every lane.
    mWideTidy = true;
    for(size_t w = 0; w < mWide.size(); ++w)
    {
        const unsigned int used = w == 0 || mWide[w - 1].mGuard == w ? 15u : mWide[w].mUsed;
        for(unsigned int lane = 0; lane < 4; ++lane)
            for(int k = 0; k < 3; ++k)
                if((used & (1u << lane)) && !(mWide[w].mBoxes.mMin[k][lane] <= mWide[w].mBoxes.mMax[k][lane]))
                    mWideTidy = false;
    }
}

void CollisionDetection::broadSearch(const Ogre::Vector3& centre, const Ogre::Vector3& second)
{
    if(mWideTidy)
        wideSearch<true>(centre, second);
    else
        wideSearch<false>(centre, second);
}

template<bool Tidy>
void CollisionDetection::wideSearch(const Ogre::Vector3& centre, const Ogre::Vector3& second)
{
    const __m128 c[3] = {_mm_set1_ps(centre.x), _mm_set1_ps(centre.y), _mm_set1_ps(centre.z)};
    const __m128 squaredRadius = _mm_set1_ps(mSquaredRadius);
    const WideNode* const wide = mWide.data();
    uint32_t* const stack = mWideStack.data();
    size_t pending = 0;
    uint32_t slot = mWideRoot;
    for(;;)
    {
        if(slot & WideLeaf)
        {
            // A leaf left pending behind a node slot of its parent.
            const DE2::AABB& box = mLeaves[slot & ~WideLeaf].mBox;
            addCandidate(slot & ~WideLeaf, second, box.mMin, box.mMax);
        }
        else
        {
            const WideNode& node = wide[slot];
            const Boxes4& guard = wide[node.mGuard].mBoxes;
            const unsigned int reached = reaches<Tidy>(node.mBoxes.mMin, node.mBoxes.mMax, c, squaredRadius) &
                                         reaches<Tidy>(guard.mMin, guard.mMax, c, squaredRadius) & node.mUsed;
            // Depth first in slot order: the leaves before the first node slot
            // now, that node next, the later slots pending in reverse order.
            const unsigned int below = reached & node.mNodes;
            const unsigned int first = below != 0 ? static_cast<unsigned int>(__builtin_ctz(below)) : 4;
            unsigned int leaves = reached & ~below & ((1u << first) - 1);
            for(; leaves != 0; leaves &= leaves - 1)
            {
                const unsigned int lane = static_cast<unsigned int>(__builtin_ctz(leaves));
                const Boxes4& b = node.mBoxes;
                addCandidate(node.mSlot[lane] & ~WideLeaf, second,
                             Ogre::Vector3(b.mMin[0][lane], b.mMin[1][lane], b.mMin[2][lane]),
                             Ogre::Vector3(b.mMax[0][lane], b.mMax[1][lane], b.mMax[2][lane]));
            }
            if(below != 0)
            {
                // Without a branch: each of lanes 3, 2, 1 is written, and kept
                // when it is a later slot reached.
                const unsigned int later = reached & ~((2u << first) - 1);
                for(unsigned int lane = 3; lane > 0; --lane)
                {
                    stack[pending] = node.mSlot[lane];
                    pending += (later >> lane) & 1u;
                }
                slot = node.mSlot[first];
                continue;
            }
        }
        if(pending == 0)
            return;
        slot = stack[--pending];
    }
}
