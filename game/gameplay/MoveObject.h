#pragma once
// Carries a level object back and forth between two points, or swings its facing between them.
// Legs advance once per physics step. A speed of 0 stops it for good, even if raised again: the
// hand's grab and obstacles stop a prop that way.
#include "engine/core/Event.h"
#include "engine/core/Fields.h"

class MoveObject : public zv::Component {
public:
    bool LoopMove = false; // back and forth; otherwise jump back to the start at the end
    bool flip = false;     // in loop mode, mirror the object at each turn
    bool rotate = false;   // turn the facing instead of travelling
    zv::Ref<zv::Object> targetObj;
    zv::Ref<zv::Object> startPoint, endPoint;
    float speed = 0;
    zv::Event backPointAction;

    void OnFirstFrame() override;
    void Stopmove() { speed = 0; }
    void BackFromStartPoint();

    template <class B>
    static void Reflect(B& t) {
        t.Field("LoopMove", &MoveObject::LoopMove)
            .Field("flip", &MoveObject::flip)
            .Field("rotate", &MoveObject::rotate)
            .Field("targetObj", &MoveObject::targetObj)
            .Field("startPoint", &MoveObject::startPoint)
            .Field("endPoint", &MoveObject::endPoint)
            .Field("speed", &MoveObject::speed)
            .Field("backPointAction", &MoveObject::backPointAction)
            .Method("Stopmove", &MoveObject::Stopmove)
            .Method("BackFromStartPoint", &MoveObject::BackFromStartPoint);
    }

private:
    zv::Seq MoveToEndPoint(bool wait);
    zv::Seq MoveToStartPoint();
    zv::Seq RotateToEndPoint(bool wait);
    zv::Seq RotateToStartPoint();
    // One leg: every physics step until the object is at the point; false when stopped on the way.
    zv::Seq Travel(zv::Ref<zv::Object> point, bool& arrived);
    zv::Seq Turn(zv::Ref<zv::Object> point, bool& arrived);
    // The moved object or the point no longer exists (a level may destroy any of them).
    bool Gone(const zv::Ref<zv::Object>& point) const;
    void Flip();
    // Counts legs that ended without a single step; true (and logged) when they would spin.
    bool Spinning(bool legTookAStep);
    int instantLegs_ = 0;
};
