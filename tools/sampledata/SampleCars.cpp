#include "SampleCars.h"

#include "SampleWorld.h"

#include "writers/PFWriter.h"
#include "writers/STRWriter.h"

namespace SampleCars
{
    namespace
    {
        // A curve: its samples and both scales, in the three keys the files use.
        void curve(IniText& ini, const std::string& key, const std::string& samples, const std::string& hscale,
                   const std::string& vscale = "1")
        {
            ini.set(key + " hscale", hscale).set(key + " vscale", vscale).set(key, samples);
        }
    }

    bool isHeavy(const std::string& carId)
    {
        return carId == "mustang" || carId == "pickup";
    }

    std::string paramsText(bool heavy)
    {
        // The shared car model: wheels at x +-0.85, 1.05 before and behind the
        // centre, 0.35 in radius; the cabin reaches 0.6 up. The files keep the
        // older game's frame, forward along +z.
        IniText ini;
        ini.set("wheelbase back", "{0.85,-0.2,-1.05}")
            .set("wheelbase front", "{0.85,-0.2,1.05}")
            .set("wheel radii", "{0.35,0.35}")
            .set("roof back radius", "0.25")
            .set("roof back", "{0.55,0.55,-0.6}")
            .set("roof front radius", "0.25")
            .set("roof front", "{0.55,0.55,0.7}")
            .set("body radius", "0.45")
            .set("body base 0", "{0,0,0}");
        if(heavy)
        {
            ini.set("mass", "70")
                .set("moment of inertia", "{3000,3500,1500}")
                .set("acceleration factor", "0.0012")
                .set("collision radius", "4.8");
        }
        return ini.str();
    }

    std::string graphsText(bool heavy)
    {
        IniText ini;
        if(heavy)
            ini.set("rev power vscale", "1.2");
        return ini.str();
    }

    std::string globalParamsText()
    {
        IniText ini;
        ini.set("collision radius", "4.5")
            .set("centre of gravity", "{0,0,0}")
            .set("cockpit", "{0,0.55,0.2}")
            .set("core base", "{0,0,0}")
            .set("air density translation", "0.00005")
            .set("air density rotation", "0.93")
            .set("mass", "50")
            .set("moment of inertia", "{2000,2500,1000}")
            .set("idle revs start", "1000")
            .set("idle revs end", "2500")
            .set("gear rev ratio", "0.001")
            .set("rev ratio", "{2.86,4.6,6.3,8.6}")
            .set("change down", "{0,3000,3200,3400}")
            .set("change up", "{6800,6800,6800,9000}")
            .set("max travel", "0.3")
            .set("front suspension", "1")
            .set("rising damp", "0.5")
            .set("front brake", "0.6")
            .set("back brake", "0.5")
            .set("velocity scale", "0.25")
            .set("transmission drag", "0.0005")
            .set("diff slip", "0.2")
            .set("front wheel drive", "0")
            .set("acceleration factor", "0.0016")
            .set("turn finish", "0.6")
            .set("high front traction", "1.1")
            .set("low front traction", "1")
            .set("high rear traction", "0.9")
            .set("low rear traction", "1")
            .set("wheel velocity sub", "0.6")
            .set("easy_oversteer", "0.9");
        return ini.str();
    }

    std::string globalGraphsText()
    {
        IniText ini;
        // The ground's push on a wheel, body or roof sphere. Its depth argument
        // is a wheel's compression from 0 (0 to 0.3 over its travel, more when
        // pressed in beyond), a roof sphere's overlap from 1.7 and the body's
        // from 4.4: one curve, three stretches. The roof rests softly, so that
        // a car on its roof lies still until it is righted; the body is a stop.
        std::string depth = "{0,0.12,0.26,0.45,0.8,1.4,2.2,3";
        for(int k = 8; k <= 16; ++k)
            depth += ",3";
        depth += ",0.1,0.3,0.6,1,1.5,2";
        for(int k = 23; k <= 43; ++k)
            depth += ",2";
        depth += ",0.5,1.5,3,5,8,8}";
        curve(ini, "wheel under ground d_d", depth, "10");
        // Damping by the contact point's momentum into the ground (at rest that is
        // one step of gravity, 0.8): little near rest, more when landing.
        curve(ini, "wheel under ground v_v", "{0,0.02,0.06,0.12,0.2,0.3,0.4,0.5,0.6}", "1");
        curve(ini, "wheel under ground d_dv", "{0,1,1}", "10");
        curve(ini, "wheel under ground v_dv", "{0,0.03,0.06,0.09,0.12}", "1");
        // Grip over slip: quick to rise, a little less when sliding, flat beyond.
        for(int n = 0; n < 16; ++n)
            curve(ini, "traction for velocity " + std::to_string(n), "{0,0.12,0.18,0.2,0.2,0.19,0.18,0.17,0.17}",
                  "0.5");
        // Power over revs above idle, per 1000 revs.
        curve(ini, "rev power", "{0.6,0.8,0.95,1,1,0.95,0.85,0.7,0.5,0.3,0.3}", "0.001");
        // Grip by load: 1 when the car rests evenly on four wheels.
        curve(ini, "suspension traction", "{0,0.6,1,1.25,1.4,1.5,1.5}", "2");
        curve(ini, "Steer", "{0,0.1,0.2,0.3,0.38,0.45,0.45}", "5");
        curve(ini, "collision d_d", "{0,0.2,0.4,0.8,1.6,2.4,2.4}", "0.5");
        curve(ini, "collision v_v", "{0,0.3,0.6,0.9,1.2,1.2}", "0.2");
        curve(ini, "collision d_dv", "{0,1,2,3,3}", "0.5");
        curve(ini, "collision v_dv", "{0,0.05,0.1,0.15,0.15}", "0.2");
        // Engine sounds, a point every 1000 revs: pitch and gain of the low, middle and
        // high loops. The frequencies' "hscale" multiplies the pitch itself.
        curve(ini, "frequency 0", "{0.6,0.8,1,1.2,1.4,1.6,1.8,2,2.2,2.4,2.6}", "1");
        curve(ini, "frequency 1", "{0.5,0.6,0.7,0.85,1,1.15,1.3,1.45,1.6,1.75,1.9}", "1");
        curve(ini, "frequency 2", "{0.4,0.45,0.5,0.6,0.7,0.8,0.9,1,1.1,1.2,1.3}", "1");
        curve(ini, "volume 0", "{1,1,0.8,0.4,0.1,0,0,0,0,0,0}", "0.001");
        curve(ini, "volume 1", "{0,0.3,0.8,1,0.8,0.4,0.1,0,0,0,0}", "0.001");
        curve(ini, "volume 2", "{0,0,0,0.2,0.6,1,1,1,1,1,1}", "0.001");
        return ini.str();
    }

    std::string carMiscText()
    {
        IniText ini;
        ini.set("gravity force", "0.016");
        return ini.str();
    }

    void add(PFWriter& store, unsigned char settingsKey)
    {
        const auto put = [&](const std::string& folder, const std::string& name, const std::string& text) {
            store.addFile(folder, name, STRWriter::scramble(text, settingsKey));
        };
        for(const SampleWorld::Car& car : SampleWorld::cars())
        {
            const std::string folder = "data/cars/" + car.folder + "/data/default";
            put(folder, "params.str", paramsText(isHeavy(car.id)));
            put(folder, "graphs.str", graphsText(isHeavy(car.id)));
        }
        put("data/cars/global/data/default", "params.str", globalParamsText());
        put("data/cars/global/data/default", "graphs.str", globalGraphsText());
        put("data/misc", "car_misc.str", carMiscText());
    }
}
