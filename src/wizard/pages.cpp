#include "wizard/pages.h"

#include "platform/desktop.h"
#include "program/program.h"
#include "startup/startup.h"

namespace wizard {

ChartTypesPage::ChartTypesPage(Program& p) : Form("ChartTypes")
{
    auto design = designing();
    setCaption("Project to Drayline Wizard");
    Finish.onClick = [&p] { startup::makedraylinechart(p); };
    Cancel.onClick = [&p] { startup::cleanup(p, common::EndReason::failed); };
}

FinalOptionsPage::FinalOptionsPage(Program& p) : Form("FinalOptions")
{
    auto design = designing();
    Highlights.setValueSilently(1);
    Highlights.onClick = [&p, this] { p.wizard.highlights = Highlights.value(); };
}

DatagraphsPage::DatagraphsPage(std::string name, int firstValueSet)
    : Form(name), first(*this, "costtype" + std::to_string(firstValueSet), {240, 600, 3000, 315}, "none"),
      second(*this, "costtype" + std::to_string(firstValueSet + 1), {240, 1080, 3000, 315}, "none"),
      third(*this, "costtype" + std::to_string(firstValueSet + 2), {240, 1560, 3000, 315}, "none")
{
}

namespace {

// Pages show themselves through the desktop's windows when it has them.
template <typename Page> Page& hosted(Program& p, std::shared_ptr<Page>& page)
{
    if (p.os.desktop) page->setHost(p.os.desktop->formHost());
    return *page;
}

} // namespace

ChartTypesPage& ChartTypes(Program& p)
{
    if (!p.wizard.chartTypesPage) {
        p.wizard.chartTypesPage = std::make_shared<ChartTypesPage>(p);
        hosted(p, p.wizard.chartTypesPage);
    }
    return *p.wizard.chartTypesPage;
}

FinalOptionsPage& FinalOptions(Program& p)
{
    if (!p.wizard.finalOptionsPage) {
        p.wizard.finalOptionsPage = std::make_shared<FinalOptionsPage>(p);
        hosted(p, p.wizard.finalOptionsPage);
    }
    return *p.wizard.finalOptionsPage;
}

DatagraphsPage& Datagraphs(Program& p)
{
    if (!p.wizard.datagraphsPage) {
        p.wizard.datagraphsPage = std::make_shared<DatagraphsPage>("Datagraphs", 1);
        hosted(p, p.wizard.datagraphsPage);
    }
    return *p.wizard.datagraphsPage;
}

DatagraphsPage& DataGraph2(Program& p)
{
    if (!p.wizard.dataGraph2Page) {
        p.wizard.dataGraph2Page = std::make_shared<DatagraphsPage>("DataGraph2", 4);
        hosted(p, p.wizard.dataGraph2Page);
    }
    return *p.wizard.dataGraph2Page;
}

} // namespace wizard
