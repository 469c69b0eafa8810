/*
 * Fills the factory's table with one pointer per shading state, fetched from each state class's
 * own getInstance. Lookups go through positions: find turns a name into an index of
 * shadingStateTable and reads the same index here, and the start-up warm-up walks the array from
 * 0. The two lists therefore have to change together.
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

// The order runs by method, then light kind, then model, so a position is 12 * method + 4 * kind +
// model: DeferCookTorranceSpot is 12 + 4 + 2 = 18. Every entry converts to ShadingState*, so two
// swapped lines still compile and find would return the wrong state; a missing line leaves a null
// at the end. Only the traditional states take maxLights.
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
      } {}
