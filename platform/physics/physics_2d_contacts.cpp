// Contacts: which layers meet, what Box2D reports during a step, and the
// contacts that began handed to the behaviours of both objects after it.
#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/physics_2d_world.h"

namespace engine {

using physics2d::shapeOf;

bool Physics2D::World::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  return settings.layersCollide(shapeOf(a)->layer, shapeOf(b)->layer);
}

void Physics2D::World::BeginContact(b2Contact* c) {
  b2Fixture* fa = c->GetFixtureA();
  b2Fixture* fb = c->GetFixtureB();
  Vec2 point;
  if (int n = c->GetManifold()->pointCount; n > 0) {
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    for (int i = 0; i < n; ++i) point = {point.x + wm.points[i].x / n, point.y + wm.points[i].y / n};
  } else {
    b2Vec2 m = 0.5f * (fa->GetAABB(0).GetCenter() + fb->GetAABB(0).GetCenter());
    point = {m.x, m.y};
  }
  contacts.push_back(
      {shapeOf(fa)->collider, shapeOf(fb)->collider, point, fa->IsSensor() || fb->IsSensor()});
}

bool Physics2D::World::takesPart(const Collider2D* c) { return c->alive() && c->shape_ && c->shape_->body; }

void Physics2D::World::dispatchContacts() {
  if (contacts.empty()) return;
  delivering.swap(contacts);
  for (const ContactEvent& e : delivering) {
    deliver(e.a, e.b, e);
    deliver(e.b, e.a, e);
  }
  delivering.clear();
}

// To the behaviours of the collider's object, and of its body's object when that is another.
void Physics2D::World::deliver(Collider2D* self, Collider2D* other, const ContactEvent& e) {
  if (!takesPart(self) || !takesPart(other)) return;
  Object* bodyObject = self->shape_->body->object;
  Contact2D contact{other, &other->object(), e.point};
  callBehaviours(self->object(), self, contact, e.trigger);
  if (bodyObject != &self->object() && takesPart(self) && bodyObject->alive())
    callBehaviours(*bodyObject, self, contact, e.trigger);
}

void Physics2D::World::callBehaviours(Object& o, Collider2D* self, const Contact2D& contact, bool trigger) {
  // A stack, so that the list stays whole if handlers add components.
  std::size_t from = receivers.size();
  for (auto& c : o.components())
    if (c->isBehaviour() && c->alive()) receivers.push_back(c.get());
  std::size_t to = receivers.size();
  for (std::size_t i = from; i < to; ++i) {
    Component* c = receivers[i];
    if (!takesPart(self) || !takesPart(static_cast<Collider2D*>(contact.otherCollider))) break;
    if (!c->alive() || !c->isActiveAndEnabled()) continue;
    engine.dispatch([&] {
      if (trigger)
        c->onTriggerEnter2D(contact);
      else
        c->onCollisionEnter2D(contact);
    });
  }
  receivers.resize(from);
}
}  // namespace engine
