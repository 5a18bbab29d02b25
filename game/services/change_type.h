#pragma once

#include <memory>

#include "game/data/enums.h"

namespace Quillon {

// The shape of an animated count from startNum to targetNum over duration
// seconds. ChangeText gives the shown offset from the start as a whole
// number; changeText the same offset as a real number, for an image fill.
class ChangeTypeBase {
  public:
    ChangeTypeBase(int startNum_, int targetNum_, float duration_)
        : startNum(startNum_), targetNum(targetNum_), duration(duration_) {}
    virtual ~ChangeTypeBase() = default;

    virtual int ChangeText(float time) = 0;
    virtual float changeText(float time) = 0;

    int startNum;
    int targetNum;
    float duration;

  protected:
    // In 64 bits first: the difference of two ints may not fit in one.
    double delta_in_double() const {
        return static_cast<double>(static_cast<long long>(targetNum) - startNum);
    }
    float delta() const { return static_cast<float>(delta_in_double()); }
    // The shown offset and the fill both use the same linear progress.
    float linear_offset(float time) const { return time / duration * delta(); }
};

class LinearType : public ChangeTypeBase {
  public:
    using ChangeTypeBase::ChangeTypeBase;
    int ChangeText(float time) override;
    float changeText(float time) override;
};

class EaseinType : public ChangeTypeBase {
  public:
    using ChangeTypeBase::ChangeTypeBase;
    int ChangeText(float time) override;
    float changeText(float time) override;
};

class EaseoutType : public ChangeTypeBase {
  public:
    using ChangeTypeBase::ChangeTypeBase;
    int ChangeText(float time) override;
    float changeText(float time) override;
};

// The curve object for a curve kind.
std::unique_ptr<ChangeTypeBase> make_change_type(ChangeType type, int startNum, int targetNum,
                                                 float duration);

}  // namespace Quillon
