/*
 * Builds the whole set of shading states in one go by calling getInstance on each state class, and
 * keeps the returned pointers in `states`. Position is the only link between that array and
 * shadingStateTable: find looks a name up in the table and uses the index on `states`, so both
 * lists must run in the same order. They nest method outermost, then light kind, then model, which
 * gives index = 12 * method + 4 * kind + model; DeferBlinnPhongSpot is 12 + 4 + 1 = 17.
 */
#include "ShadingStateFactory.h"

#include "DeferBlinnPhongGlobal.h"
#include "DeferBlinnPhongLocal.h"
#include "DeferBlinnPhongSpot.h"
#include "DeferCookTorranceGlobal.h"
#include "DeferCookTorranceLocal.h"
#include "DeferCookTorranceSpot.h"
#include "DeferGoochGlobal.h"
#include "DeferGoochLocal.h"
#include "DeferGoochSpot.h"
#include "DeferPhongGlobal.h"
#include "DeferPhongLocal.h"
#include "DeferPhongSpot.h"
#include "TiledBlinnPhongGlobal.h"
#include "TiledBlinnPhongLocal.h"
#include "TiledBlinnPhongSpot.h"
#include "TiledCookTorranceGlobal.h"
#include "TiledCookTorranceLocal.h"
#include "TiledCookTorranceSpot.h"
#include "TiledGoochGlobal.h"
#include "TiledGoochLocal.h"
#include "TiledGoochSpot.h"
#include "TiledPhongGlobal.h"
#include "TiledPhongLocal.h"
#include "TiledPhongSpot.h"
#include "TradBlinnPhongGlobal.h"
#include "TradBlinnPhongLocal.h"
#include "TradBlinnPhongSpot.h"
#include "TradCookTorranceGlobal.h"
#include "TradCookTorranceLocal.h"
#include "TradCookTorranceSpot.h"
#include "TradGoochGlobal.h"
#include "TradGoochLocal.h"
#include "TradGoochSpot.h"
#include "TradPhongGlobal.h"
#include "TradPhongLocal.h"
#include "TradPhongSpot.h"

// The braced list is evaluated left to right, so the states are created in table order. A state
// added to the table needs its getInstance call at the same position here: a surplus entry does
// not compile, but a missing one leaves a null at the end of `states`, and two swapped ones make
// find return the wrong state. `maxLights` goes to the traditional and tiled states; the deferred
// ones take just the light geometry. The array holds the classes' shared singletons, and the
// factory deletes none of them.
ShadingStateFactory::ShadingStateFactory(unsigned short maxLights, Geometry* lightGeometry)
    : states{
          TradPhongLocal::getInstance(maxLights, lightGeometry),
          TradBlinnPhongLocal::getInstance(maxLights, lightGeometry),
          TradCookTorranceLocal::getInstance(maxLights, lightGeometry),
          TradGoochLocal::getInstance(maxLights, lightGeometry),
          TradPhongSpot::getInstance(maxLights, lightGeometry),
          TradBlinnPhongSpot::getInstance(maxLights, lightGeometry),
          TradCookTorranceSpot::getInstance(maxLights, lightGeometry),
          TradGoochSpot::getInstance(maxLights, lightGeometry),
          TradPhongGlobal::getInstance(maxLights, lightGeometry),
          TradBlinnPhongGlobal::getInstance(maxLights, lightGeometry),
          TradCookTorranceGlobal::getInstance(maxLights, lightGeometry),
          TradGoochGlobal::getInstance(maxLights, lightGeometry),
          DeferPhongLocal::getInstance(lightGeometry),
          DeferBlinnPhongLocal::getInstance(lightGeometry),
          DeferCookTorranceLocal::getInstance(lightGeometry),
          DeferGoochLocal::getInstance(lightGeometry),
          DeferPhongSpot::getInstance(lightGeometry),
          DeferBlinnPhongSpot::getInstance(lightGeometry),
          DeferCookTorranceSpot::getInstance(lightGeometry),
          DeferGoochSpot::getInstance(lightGeometry),
          DeferPhongGlobal::getInstance(lightGeometry),
          DeferBlinnPhongGlobal::getInstance(lightGeometry),
          DeferCookTorranceGlobal::getInstance(lightGeometry),
          DeferGoochGlobal::getInstance(lightGeometry),
          TiledPhongLocal::getInstance(maxLights, lightGeometry),
          TiledBlinnPhongLocal::getInstance(maxLights, lightGeometry),
          TiledCookTorranceLocal::getInstance(maxLights, lightGeometry),
          TiledGoochLocal::getInstance(maxLights, lightGeometry),
          TiledPhongSpot::getInstance(maxLights, lightGeometry),
          TiledBlinnPhongSpot::getInstance(maxLights, lightGeometry),
          TiledCookTorranceSpot::getInstance(maxLights, lightGeometry),
          TiledGoochSpot::getInstance(maxLights, lightGeometry),
          TiledPhongGlobal::getInstance(maxLights, lightGeometry),
          TiledBlinnPhongGlobal::getInstance(maxLights, lightGeometry),
          TiledCookTorranceGlobal::getInstance(maxLights, lightGeometry),
          TiledGoochGlobal::getInstance(maxLights, lightGeometry),
      } {}
