#include "game/screens/FinishEndlessPanel.h"

#include "game/flow/Controller.h"

void FinishEndlessPanel::OnCreated() {
    instance_ = zv::Ref<FinishEndlessPanel>(this);
    // A panel saved hidden would never register; it is saved shown and hides itself here.
    GetObject()->SetActive(false);
}

void FinishEndlessPanel::SetUp(const std::string& text) {
    if (messageText) messageText->SetText(text);
    GetObject()->SetActive(true);
}

void FinishEndlessPanel::Close() {
    GetObject()->SetActive(false);
    if (auto* c = Controller::Instance()) c->SetUpHome();
}
