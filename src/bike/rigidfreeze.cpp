#include "bike/rigidfreeze.h"

#include "bike/motorcycle_controller.h"

kv::Ref<rigidfreeze> rigidfreeze::instance;

KV_TYPE(rigidfreeze) {
    t.staticField("instance", &rigidfreeze::instance);
    t.field("originalPosition", &rigidfreeze::originalPosition);
    t.field("originalRotation", &rigidfreeze::originalRotation);
    t.op("freeze", &rigidfreeze::freeze);
}

void rigidfreeze::onCreate() {
    instance = this;
    originalPosition = gameObject().position();
    originalRotation = gameObject().rotation();
}

void rigidfreeze::onEnable() {
    rb = gameObject().getComponent<kv::RigidBody>();
    lastPoint = &gameObject();
}

// One call per frame while the crash flag stays up, each landing 2 s later.
void rigidfreeze::tick() {
    if (Motorcycle_Controller::crash) invoke("freeze", 2);
}

// The linear velocity is left as it is; the sleeping body keeps still.
void rigidfreeze::freeze() {
    gameObject().setPosition(originalPosition);
    gameObject().setRotation(originalRotation);
    rb->setAngularVelocity(kv::Vec3(0));
    rb->sleep();
}
