// The main controller's statistics command.
#include "app/tandrel_nimbra_controller.h"
#include "panels/statistics_controller.h"

// The controller is built on first use and kept, so later calls show the same one.
void TandrelNimbraController::showStatisticsPanel()
{
    if (!statisticsController_)
        statisticsController_ = std::make_unique<StatisticsController>(*this);
    statisticsController_->showWindow();
}
