// Owns the widgets of one kind (labels, buttons or tick boxes) of a menu layer in
// creation order, and keeps named groups of them that a screen shows together.
// The order is the order in which mouse events reach the widgets. Widgets are
// made with the layer's element metrics and not initialised: the caller does that.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class UIElementMetrics;

template <typename T>
class UIManager
{
public:
    // metrics: not owned, must outlive the widgets; null uses the engine's.
    explicit UIManager(const UIElementMetrics* metrics = nullptr) : mMetrics(metrics) {}

    // A new widget, appended; also to the group `name` unless it is empty.
    T* add(const std::string& name = std::string())
    {
        mWidgets.push_back(std::make_shared<T>(mMetrics));
        T* widget = mWidgets.back().get();
        if(!name.empty())
            mGroups[name].push_back(widget);
        return widget;
    }

    // Shows every widget of the group; a name never used shows nothing.
    void show(const std::string& name) const
    {
        const auto group = mGroups.find(name);
        if(group == mGroups.end())
            return;
        for(T* widget : group->second)
            widget->show();
    }

    // Every widget, in creation order.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for(const std::shared_ptr<T>& widget : mWidgets)
            visit(*widget);
    }

    const std::vector<std::shared_ptr<T>>& getWidgets() const { return mWidgets; }
    // The group's widgets in creation order; empty for a name never used.
    std::vector<T*> getGroup(const std::string& name) const
    {
        const auto group = mGroups.find(name);
        return group == mGroups.end() ? std::vector<T*>() : group->second;
    }
    void clear()
    {
        mGroups.clear();
        mWidgets.clear();
    }

private:
    const UIElementMetrics* mMetrics;
    std::vector<std::shared_ptr<T>> mWidgets;
    std::map<std::string, std::vector<T*>> mGroups;
};
