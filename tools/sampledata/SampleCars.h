// The made-up cars' parameter files: every sample car gets its own "params.str"
// (the geometry of the shared car model and its tuning) and "graphs.str"; the
// global default files hold what all cars share (engine, gears, tyres, curves),
// and "car_misc.str" the gravity. Two tunings: light cars and heavy ones.
#pragma once

#include <string>

class PFWriter;

namespace SampleCars
{
    // Whether a car id of the sample world gets the heavy tuning.
    bool isHeavy(const std::string& carId);

    // Unscrambled texts.
    std::string paramsText(bool heavy);             // data/cars/<folder>/data/default/params.str
    std::string graphsText(bool heavy);             // data/cars/<folder>/data/default/graphs.str
    std::string globalParamsText();                 // data/cars/global/data/default/params.str
    std::string globalGraphsText();                 // data/cars/global/data/default/graphs.str
    std::string carMiscText();                      // data/misc/car_misc.str

    // Every car's files, the global defaults and car_misc.str into "store.pf".
    void add(PFWriter& store, unsigned char settingsKey);
}
