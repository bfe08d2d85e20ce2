#include "ui/SxBoundsPositioner.h"

#include <cmath>

namespace
{
// Far beyond any screen, small enough that sums of edges stay exact in int.
constexpr double edgeLimit = 1.0e6;

using Type = juce::RelativeCoordinate::StandardStrings;

bool isGeometrySymbol (Type::Type type)
{
    return type == Type::left || type == Type::right || type == Type::top || type == Type::bottom
           || type == Type::x || type == Type::y || type == Type::width || type == Type::height;
}

double geometryValue (Type::Type type, double left, double top, double right, double bottom)
{
    switch (type)
    {
        case Type::x:
        case Type::left:   return left;
        case Type::y:
        case Type::top:    return top;
        case Type::right:  return right;
        case Type::bottom: return bottom;
        case Type::width:  return right - left;
        case Type::height: return bottom - top;
        case Type::parent:
        case Type::unknown:
        default: break;
    }
    return 0.0;
}
} // namespace

/** What one evaluation found out: the components it read and whether a
    component the text names was not there. */
struct SxBoundsPositioner::Evaluation
{
    juce::Array<juce::Component*> dependencies;
    bool missingReference = false;

    juce::Component* resolve (juce::Component& from, const juce::String& scopeName)
    {
        auto* parent = from.getParentComponent();
        juce::Component* target = nullptr;

        if (scopeName == juce::RelativeCoordinate::Strings::parent)
            target = parent;
        else if (parent != nullptr)
            target = parent->findChildWithID (scopeName);

        if (target == nullptr)
            missingReference = true;
        else
            dependencies.addIfNotAlreadyThere (target);

        return target;
    }
};

/** The geometry of a component in an expression. For the component being
    placed (workingEdges set) its own edges are the ones being worked out, not
    the bounds it has on screen; for the parent and siblings it is their
    bounds as they are now. */
class SxBoundsPositioner::EvaluationScope : public juce::Expression::Scope
{
public:
    EvaluationScope (juce::Component& c, Evaluation& e, const double* edges = nullptr)
        : component (c), evaluation (e), workingEdges (edges) {}

    juce::Expression getSymbolValue (const juce::String& symbol) const override
    {
        const auto type = Type::getTypeOf (symbol);

        if (! isGeometrySymbol (type))
            return juce::Expression::Scope::getSymbolValue (symbol); // reports an unknown symbol

        if (workingEdges != nullptr)
            return juce::Expression (geometryValue (type, workingEdges[0], workingEdges[1], workingEdges[2], workingEdges[3]));

        const auto b = component.getBounds().toDouble();
        return juce::Expression (geometryValue (type, b.getX(), b.getY(), b.getRight(), b.getBottom()));
    }

    void visitRelativeScope (const juce::String& scopeName, Visitor& visitor) const override
    {
        if (auto* target = evaluation.resolve (component, scopeName))
            visitor.visit (EvaluationScope (*target, evaluation));
        else
            juce::Expression::Scope::visitRelativeScope (scopeName, visitor);
    }

    juce::String getScopeUID() const override
    {
        return juce::String::toHexString ((juce::pointer_sized_int) (void*) &component)
               + (workingEdges != nullptr ? "s" : "r");
    }

private:
    juce::Component& component;
    Evaluation& evaluation;
    const double* workingEdges;
};

SxBoundsPositioner::SxBoundsPositioner (juce::Component& c,
                                        const juce::RelativeRectangle& r,
                                        const juce::String& text)
    : Positioner (c), rectangle (r), boundsText (text)
{
}

SxBoundsPositioner::~SxBoundsPositioner()
{
    stopWatchingAll();
}

bool SxBoundsPositioner::apply()
{
    if (applying || componentGone)
        return false;

    const juce::ScopedValueSetter<bool> guard (applying, true);
    auto& component = getComponent();
    const auto current = component.getBounds();
    double edges[4] = { (double) current.getX(), (double) current.getY(),
                        (double) current.getRight(), (double) current.getBottom() };
    const juce::Expression* terms[4] = { &rectangle.left.getExpression(), &rectangle.top.getExpression(),
                                         &rectangle.right.getExpression(), &rectangle.bottom.getExpression() };
    Evaluation evaluation;
    bool valid = true;

    // Each edge is worked out from the latest values of the others, rounded
    // outwards as a component's bounds are; texts like "(parent.width / 2) -
    // (width / 2), 3, left + 190, top + 23" settle in two rounds. A text that
    // truly refers to itself in a circle stops after a fixed number of rounds.
    for (int round = 0; round < 16 && valid; ++round)
    {
        bool changed = false;

        for (int edge = 0; edge < 4; ++edge)
        {
            juce::String error;
            const EvaluationScope scope (component, evaluation, edges);
            const double value = terms[edge]->evaluate (scope, error);

            if (error.isNotEmpty() || ! std::isfinite (value))
            {
                valid = false;
                break;
            }

            const double clamped = juce::jlimit (-edgeLimit, edgeLimit, value);
            const double rounded = edge < 2 ? std::floor (clamped) : std::ceil (clamped);

            if (rounded != edges[edge])
            {
                edges[edge] = rounded;
                changed = true;
            }
        }

        if (! changed)
            break;
    }

    valid = valid && ! evaluation.missingReference;
    missingReference = evaluation.missingReference;
    dependencies = evaluation.dependencies;

    juce::Array<juce::Component*> wanted { &component };
    if (auto* parent = component.getParentComponent())
        wanted.add (parent);
    for (auto* d : dependencies)
        wanted.addIfNotAlreadyThere (d);
    watchOnly (wanted);

    if (! valid)
        return false;

    const auto x = (int) edges[0];
    const auto y = (int) edges[1];
    const juce::Rectangle<int> bounds (x, y, juce::jmax (0, (int) edges[2] - x), juce::jmax (0, (int) edges[3] - y));

    if (bounds != current)
        component.setBounds (bounds);

    return true;
}

void SxBoundsPositioner::applyNewBounds (const juce::Rectangle<int>& newBounds)
{
    getComponent().setBounds (newBounds);
}

void SxBoundsPositioner::componentMovedOrResized (juce::Component& changed, bool, bool)
{
    // The component's own moves come from animations and drags: leave them.
    if (&changed != &getComponent() && dependencies.contains (&changed))
        apply();
}

void SxBoundsPositioner::componentParentHierarchyChanged (juce::Component& changed)
{
    if (&changed == &getComponent())
        apply();
}

void SxBoundsPositioner::componentChildrenChanged (juce::Component& changed)
{
    // A sibling the text names may just have been added.
    if (missingReference && &changed == getComponent().getParentComponent())
        apply();
}

void SxBoundsPositioner::componentBeingDeleted (juce::Component& deleted)
{
    if (&deleted == &getComponent())
    {
        // Nothing may move a component that is being torn down.
        componentGone = true;
        stopWatchingAll();
        return;
    }

    deleted.removeComponentListener (this);
    watched.removeAllInstancesOf (&deleted);

    if (dependencies.contains (&deleted))
    {
        dependencies.removeAllInstancesOf (&deleted);
        missingReference = true;
    }
}

void SxBoundsPositioner::watchOnly (const juce::Array<juce::Component*>& wanted)
{
    for (int i = watched.size(); --i >= 0;)
    {
        if (! wanted.contains (watched.getUnchecked (i)))
        {
            watched.getUnchecked (i)->removeComponentListener (this);
            watched.remove (i);
        }
    }

    for (auto* c : wanted)
    {
        if (! watched.contains (c))
        {
            c->addComponentListener (this);
            watched.add (c);
        }
    }
}

void SxBoundsPositioner::stopWatchingAll()
{
    for (auto* c : watched)
        c->removeComponentListener (this);

    watched.clear();
}
