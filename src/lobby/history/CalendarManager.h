#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Dropdown.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Object.h"
#include "engine/Sprite.h"

namespace Zorvik::Lobby {

class BodyManager;

// The big day number over the grid.
class HeaderManager : public Engine::Component {
public:
    Engine::Ref<Engine::Label> title;

    void SetTitle(const std::string& text);
};

// One cell of the grid: a day to pick, or an empty placeholder.
class ButtonManager : public Engine::Component {
public:
    Engine::Ref<Engine::Label> label;
    Engine::Ref<Engine::Image> btnImage;
    Engine::SpritePtr enableSprite;
    Engine::SpritePtr disableSprite;
    bool isSelected = false;
    Engine::Ref<Engine::Button> button;
    std::function<void(int day)> buttonAction;
    Engine::Ref<BodyManager> bodyManager;

    void Initialize(const std::string& text, std::function<void(int day)> action, BodyManager* body);
    // Reports the day to the manager and marks this cell the selected one.
    void OnPressed();
    void SetSelected(bool selected);
    int Day() const;

protected:
    void Awake() override;
};

// The month grid: whole weeks from Sunday, each day in its weekday column.
class BodyManager : public Engine::Component {
public:
    using CellFactory = std::function<ButtonManager*(Engine::GameObject* parent)>;

    // Build a date button and an empty placeholder cell under the grid.
    CellFactory dateBtnPrefab;
    CellFactory placeHolderPrefab;
    std::vector<Engine::Ref<ButtonManager>> dates;

    // Cell i holds its day of the month, 0 for the cells before the 1st and after the last day.
    static std::vector<int> Cells(int year, int month);

    void Initialize(int year, int month, const std::function<void(int day)>& onDatePressed);
    // Shows `pressed` as the one selected cell.
    void Select(const ButtonManager* pressed);
    // Selects the cell of this day, if the grid has it.
    void SelectDay(int day);
};

// The date picker: a year and a month dropdown, previous and next month buttons, the month grid
// and a close button that reports the picked date as dd/MM/yyyy.
class CalendarManager : public Engine::Component {
public:
    static constexpr int YearsShown = 100;

    // The picked date as dd/MM/yyyy, raised on close.
    Engine::Event<const std::string&> OnSelectedDate;

    Engine::Ref<HeaderManager> headerManager;
    Engine::Ref<BodyManager> calendarBodyManager;
    Engine::Ref<Engine::Dropdown> yearDropDown;
    Engine::Ref<Engine::Dropdown> monthDropDown;
    Engine::Ref<Engine::Label> monthTitle;
    // What shows and hides; the manager's own object when unset.
    Engine::Ref<Engine::GameObject> pickerRoot;
    std::chrono::year_month_day dateTime{};
    std::string cultureInfo = "en-US";
    int selectedYear = 0;
    int selectedMonth = 0;
    int selectedDate = 0;

    // Today on this device.
    static std::chrono::year_month_day Today();

    // Shows the picker on today's month with today selected.
    void OnCalendarSelected();
    void Refresh(int year, int month, int date);
    // Index 0 is the current year, each further index a year earlier.
    void SetCalendarByYear(int index);
    // Index 0 is January.
    void SetCalendarByMonth(int index);
    void SetCalendarByDate(int day);
    // 1 moves a month on, anything else a month back.
    void OnGoToPreviousOrNextMonthButtonClicked(int param);
    std::string GetDate() const;
    void OnCloseClicked();

protected:
    void Start() override;

private:
    void FillYears();
};

// <parent>/DatePicker/Panel/{Card, Header/{Caption, Day}, PreviousMonthButton, MonthTitle,
//   NextMonthButton, MonthDropdown, YearDropdown, Weekdays/{Day1..Day7}, Grid/{Date|Placeholder...},
//   CloseButton}, hidden until OnCalendarSelected.
CalendarManager* BuildDatePicker(Engine::GameObject* parent);

}  // namespace Zorvik::Lobby
