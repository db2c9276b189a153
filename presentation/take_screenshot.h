// A development aid on a camera (or any object): flies its object about
// with W, S, A, D (left Shift for a faster forward and back move) and, on
// each press of L, writes a numbered PNG of the frame into the shot folder
// under the game's data folder, counting the shots across runs.
#pragma once

#include <string>

#include "platform/core/behaviour.h"

namespace game {

class TakeScreenshot : public engine::Behaviour {
 public:
  bool controlable = false;                 // whether the fly keys move the object
  float moveSpeed = 1;                      // fly speed, world units a second
  int resolution = 3;                       // shots are this many times the game screen, 1 to 4
  std::string imageName = "Screenshot_";    // name prefix of the shots
  std::string customPath = "Screenshots/";  // folder of the shots, inside the data folder
  bool resetIndex = false;                  // restart the counter when the object is made
  int index = 1;                            // the number of the last shot

  void fields(engine::FieldVisitor& v) override;
  void observe(engine::FieldVisitor& v) override;
  FieldError checkFields() const override;
  void awake() override;
  void update() override;
  void lateUpdate() override;
  void onApplicationQuit() override;

  // The folder the shots go to: customPath inside the data folder (the
  // folder of the preference file); empty when the store is in memory.
  std::string shotFolder() const;

 private:
  void shoot();
};

}  // namespace game
