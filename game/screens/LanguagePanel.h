#pragma once
// The language dialog: the fourteen languages, the current one marked. At start it switches the
// game to the stored language (making the first-run choice from the device first if start-up has
// not); picking a language switches every label at once and the dialog stays open.
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/screens/Panel.h"

#include <map>
#include <string>
#include <vector>

class LanguagePanel : public SinglePanel<LanguagePanel> {
public:
    // The names the dialog shows, in the order of SettingPanel::Keys().
    static const std::vector<std::string>& Names();

    zv::Ref<zv::Object> holder; // its direct children are the fourteen buttons, in order
    std::vector<zv::Ref<zv::Label>> texts;
    std::vector<zv::Ref<zv::Image>> images; // one selection mark per button
    std::map<std::string, zv::Ref<zv::Label>> dict;
    bool first = false;
    zv::Color defC{135 / 255.0f, 135 / 255.0f, 135 / 255.0f, 1};

    void PostInit() override;
    void SetUp(bool first);
    void Open() { SetUp(false); }
    void Select(const std::string& key);
    void UpdateSelected();
    void Close() override;
    void Deactive() override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<Panel>()
            .Field("holder", &LanguagePanel::holder)
            .Field("images", &LanguagePanel::images)
            .Method("SetUp", &LanguagePanel::SetUp)
            .Method("Open", &LanguagePanel::Open)
            .Method("Select", &LanguagePanel::Select)
            .Method("UpdateSelected", &LanguagePanel::UpdateSelected);
    }
};
