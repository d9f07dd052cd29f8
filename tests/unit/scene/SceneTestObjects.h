// Small scene objects for the scene model's tests: a parameter set with
// chosen values, an effect that combines one constant with the grid by its
// Method, and a modifier that adds a constant to one parameter.
#pragma once

#include "scene/Effect.h"
#include "scene/Modifier.h"
#include "scene/Presets.h"

#include <initializer_list>
#include <vector>

class TestParameters : public ParameterSet {
  public:
    explicit TestParameters(std::initializer_list<double> values) {
        CreateValueArrays(static_cast<std::uint8_t>(values.size()));
        CurrentValues.assign(values);
        BeginTransition(CurrentPresetId);
    }
    void Set(std::initializer_list<double> values) { CurrentValues.assign(values); }
};

// Parameter 0 is the value every vertex is combined with.
class ConstantEffect : public Effect {
  public:
    ConstantEffect(std::uint8_t method, double value) : Method(method) {
        CreateValueArrays(3);
        CurrentValues[0] = value;
        BeginTransition(CurrentPresetId);
    }
    int Apply(Surface& surface) override {
        Effect::Apply(surface);
        ++Applications;
        const float value = static_cast<float>(WorkingValues[0]);
        CombineWithVertices(surface, Method, [&](float, float) { return value; });
        return 1;
    }
    const char* ParameterName(std::uint8_t index) const override {
        return index == 255 ? "Constant" : nullptr;
    }
    std::uint8_t Method;
    int Applications = 0;
};

// Adds Amount to the effect's working parameter, and records the order in
// which modifiers ran.
class AddingModifier : public Modifier {
  public:
    AddingModifier(std::uint8_t target, double amount, std::vector<int>* log = nullptr, int id = 0)
        : Target(target), Amount(amount), Log(log), Id(id) {
        CreateValueArrays(1);
        CurrentValues[0] = amount;
        BeginTransition(CurrentPresetId);
    }
    int Apply(ParameterSet& effect) override {
        effect.WorkingValues[Target] += Amount;
        if (Log)
            Log->push_back(Id);
        return 1;
    }
    std::uint8_t Target;
    double Amount;
    std::vector<int>* Log;
    int Id;
};
