#pragma once
// The symbol text and titles page, charttext.
#include "wizard/wizardpage.h"

namespace wizard {

class ChartTextPage : public WizardPage {
  public:
    explicit ChartTextPage(Program& p);
    // Saving step: the symbol text fields and titles.
    void savecharttextsettings();
    // The title boxes into the working chart's titles and the preview.
    void previewtitles();

    platform::forms::Label Label3{*this, "Label3", {contentLeft, 240, 2400, 255}, "Symbol Text"};
    platform::forms::Label StartTextLabel{*this, "StartTextLabel", {contentLeft, 630, 720, 255}, "Start"};
    platform::forms::ComboBox StartText{*this, "StartText", {1020, 600, 3600, 315}, "none"};
    platform::forms::Label Label1{*this, "Label1", {contentLeft, 1110, 720, 255}, "Finish"};
    platform::forms::ComboBox FinishText{*this, "FinishText", {1020, 1080, 3600, 315}, "none"};
    platform::forms::Label Label2{*this, "Label2", {contentLeft, 1710, 720, 255}, "Title"};
    platform::forms::CheckBox Custom{*this, "Custom", {1020, 1710, 1440, 255}, "Custom"};
    platform::forms::TextBox title1override{*this, "title1override", {contentLeft, 2100, 4380, 315}};
    platform::forms::TextBox title2override{*this, "title2override", {contentLeft, 2520, 4380, 315}};
    platform::forms::TextBox title3override{*this, "title3override", {contentLeft, 2940, 4380, 315}};
    platform::forms::PictureBox Picture3{*this, "Picture3", previewBounds};

  protected:
    void formLoad() override;

  private:
    // The three title boxes get the custom titles (Custom on) or the plan's title and subject.
    void showtitles(bool custom, const std::string& third);
    // The three boxes into the working chart's titles.
    void sendtitles();
};

} // namespace wizard
