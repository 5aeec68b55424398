/*
 * Pairs pointers to members of the language component with texts, so that a test can walk the
 * labels in a loop. A Label belongs to no particular component: it is applied to an instance with
 * .* to reach that instance's text handle. The list is a vector because its order carries meaning.
 */
#pragma once
// Every label of the language component with its English text, in the order English applies them.

#include <string>
#include <utility>
#include <vector>

#include "game/frontend/SelectLanguageBehavior.h"

namespace languagetest {

using Label = engine::Handle<engine::Text> game::SelectLanguageBehavior::*;
using game::SelectLanguageBehavior;

// The spaces before the punctuation in "Drive !" and "Loading ..." are part of the text. Three
// entries share "Close", so a text does not identify its label; the member pointer does.
inline const std::vector<std::pair<Label, std::string>> kLabels = {
    {&SelectLanguageBehavior::SelectCarInMain, "SELECT"},
    {&SelectLanguageBehavior::SelectCarInGameplay, "SELECT CAR"},
    {&SelectLanguageBehavior::GameTitle, "Dastrova"},
    {&SelectLanguageBehavior::CustomiseCar, "Customize Car"},
    {&SelectLanguageBehavior::CusWheels, "Wheels"},
    {&SelectLanguageBehavior::CusColors, "Colors"},
    {&SelectLanguageBehavior::BackToDtive, "Drive !"},
    {&SelectLanguageBehavior::FrontCamberTEXT, "Front Camber"},
    {&SelectLanguageBehavior::RearCamberTEXT, "Rear Camber"},
    {&SelectLanguageBehavior::FrontSuspensionTEXT, "Front Suspensions"},
    {&SelectLanguageBehavior::RaerSuspensionTEXT, "Rear Suspensions"},
    {&SelectLanguageBehavior::BodyColorText, "Body Color"},
    {&SelectLanguageBehavior::SmokeColorText, "Smoke Color"},
    {&SelectLanguageBehavior::HeadLightColorText, "Headlight Color"},
    {&SelectLanguageBehavior::PreviewSmokeText, "Smoke Preview"},
    {&SelectLanguageBehavior::ColorCloseText1, "Close"},
    {&SelectLanguageBehavior::ColorCloseText2, "Close"},
    {&SelectLanguageBehavior::ColorCloseText3, "Close"},
    {&SelectLanguageBehavior::LoadingTXT, "Loading ..."},
    {&SelectLanguageBehavior::CrouchTXT, "Crouch"},
    {&SelectLanguageBehavior::JumpTXT, "Jump"},
    {&SelectLanguageBehavior::RollText, "Roll"},
};

}  // namespace languagetest
