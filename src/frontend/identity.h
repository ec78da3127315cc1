// The program's name and date, as the protocols announce them.
#pragma once

constexpr const char* EngineName = "Talun 8.0 RV";
constexpr const char* ReleaseDate = "31-Dec-2010";
