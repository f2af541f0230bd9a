#include "Vostrel/values/symbolimages.h"

#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtSvg/QSvgRenderer>

#include <algorithm>

static void initSymbolResources()
{
    // The resource lives in a static library; its initialiser is only linked when named.
    Q_INIT_RESOURCE(vostrelsymbols);
}

namespace Vostrel {

namespace {

struct SymbolFile
{
    const char16_t *name;
    const char *file; // a Bootstrap Icons file name without ".svg"
};

// Name -> picture. The app's own symbols keep Apple-style dotted names; each maps to the
// closest Bootstrap Icons picture.
const SymbolFile appSymbols[] = {
    {u"ryx.agent.fill", "robot"},
    {u"ryx.airplane.fill", "airplane-fill"},
    {u"ryx.alarm", "alarm"},
    {u"ryx.alarm.fill", "alarm-fill"},
    {u"ryx.album.fill", "vinyl-fill"},
    {u"ryx.apple.fill", "apple"},
    {u"ryx.appstore.fill", "grid-3x3-gap-fill"},
    {u"ryx.archive.fill", "archive-fill"},
    {u"ryx.arrow.down", "arrow-down"},
    {u"ryx.arrow.down.fill", "arrow-down-circle-fill"},
    {u"ryx.arrow.left.fill", "arrow-left-circle-fill"},
    {u"ryx.arrow.right.circle", "arrow-right-circle"},
    {u"ryx.arrow.right.circle.fill", "arrow-right-circle-fill"},
    {u"ryx.arrow.right.fill", "arrow-right-circle-fill"},
    {u"ryx.arrow.rotate", "arrow-clockwise"},
    {u"ryx.arrow.rotate.dashed", "arrow-repeat"},
    {u"ryx.arrow.rotate.fill", "arrow-clockwise"},
    {u"ryx.arrow.up", "arrow-up"},
    {u"ryx.arrow.up.down", "arrow-down-up"},
    {u"ryx.arrow.up.fill", "arrow-up-circle-fill"},
    {u"ryx.arrow.up.forward.square.fill", "box-arrow-up-right"},
    {u"ryx.arrow.up.right.and.arrow.down.left", "arrows-angle-contract"},
    {u"ryx.atom.fill", "radioactive"},
    {u"ryx.avocado.fill", "egg-fill"},
    {u"ryx.backpack.fill", "bag-fill"},
    {u"ryx.bag.fill", "bag-fill"},
    {u"ryx.balance.scale.fill", "bank2"},
    {u"ryx.balloon.fill", "balloon-fill"},
    {u"ryx.banana.fill", "apple"},
    {u"ryx.bandage.fill", "bandaid-fill"},
    {u"ryx.bank.fill", "bank"},
    {u"ryx.banner.fill", "postcard-fill"},
    {u"ryx.baseball.fill", "dribbble"},
    {u"ryx.basketball.fill", "dribbble"},
    {u"ryx.bathroom.scale.fill", "speedometer"},
    {u"ryx.battery.fill", "battery-full"},
    {u"ryx.bed.fill", "moon-stars-fill"},
    {u"ryx.bee.fill", "bug-fill"},
    {u"ryx.beer.fill", "cup-fill"},
    {u"ryx.bell", "bell"},
    {u"ryx.bell.fill", "bell-fill"},
    {u"ryx.biceps.fill", "lightning-charge-fill"},
    {u"ryx.bike.fill", "bicycle"},
    {u"ryx.bitcoin.fill", "currency-bitcoin"},
    {u"ryx.bold.fill", "type-bold"},
    {u"ryx.bolt", "lightning"},
    {u"ryx.bolt.circle.fill", "lightning-charge-fill"},
    {u"ryx.bolt.fill", "lightning-fill"},
    {u"ryx.book.closed.fill", "book-fill"},
    {u"ryx.book.open.fill", "book-half"},
    {u"ryx.bookmark.fill", "bookmark-fill"},
    {u"ryx.bottle.fill", "cup-straw"},
    {u"ryx.bowling.fill", "record-circle-fill"},
    {u"ryx.boxing.glove.fill", "hand-index-thumb-fill"},
    {u"ryx.brain.fill", "lightbulb-fill"},
    {u"ryx.branch.fill", "git"},
    {u"ryx.bridge.fill", "signpost-split-fill"},
    {u"ryx.briefcase", "briefcase"},
    {u"ryx.briefcase.fill", "briefcase-fill"},
    {u"ryx.broom.fill", "stars"},
    {u"ryx.bug.fill", "bug-fill"},
    {u"ryx.buildings.fill", "buildings-fill"},
    {u"ryx.burger.fill", "egg-fried"},
    {u"ryx.burst", "asterisk"},
    {u"ryx.bus.fill", "bus-front-fill"},
    {u"ryx.cake.fill", "gift-fill"},
    {u"ryx.calculator.fill", "calculator-fill"},
    {u"ryx.calendar", "calendar"},
    {u"ryx.calendar.clock.fill", "calendar-event-fill"},
    {u"ryx.calendar.fill", "calendar-fill"},
    {u"ryx.calendar.grid.fill", "calendar-week-fill"},
    {u"ryx.camera.fill", "camera-fill"},
    {u"ryx.candy.fill", "gift"},
    {u"ryx.car.fill", "car-front-fill"},
    {u"ryx.cart.fill", "cart-fill"},
    {u"ryx.cash.fill", "cash-stack"},
    {u"ryx.castle.fill", "bank2"},
    {u"ryx.ceiling.lamp.fill", "lamp-fill"},
    {u"ryx.chart.bar.fill", "bar-chart-fill"},
    {u"ryx.chart.bar.xaxis.fill", "bar-chart-line-fill"},
    {u"ryx.chart.line.uptrend.fill", "graph-up-arrow"},
    {u"ryx.chart.pie.fill", "pie-chart-fill"},
    {u"ryx.chat", "chat"},
    {u"ryx.chat.fill", "chat-fill"},
    {u"ryx.checklist", "list-check"},
    {u"ryx.checklist.fill", "card-checklist"},
    {u"ryx.checkmark", "check"},
    {u"ryx.checkmark.circle", "check-circle"},
    {u"ryx.checkmark.circle.dashed", "check2-circle"},
    {u"ryx.checkmark.circle.fill", "check-circle-fill"},
    {u"ryx.checkmark.fill", "check-lg"},
    {u"ryx.checkmark.seal.fill", "patch-check-fill"},
    {u"ryx.checkmark.square.fill", "check-square-fill"},
    {u"ryx.chef.hat.fill", "egg-fried"},
    {u"ryx.cherry.fill", "apple"},
    {u"ryx.chevron.down", "chevron-down"},
    {u"ryx.chevron.down.circle.fill", "arrow-down-circle-fill"},
    {u"ryx.chevron.down.fill", "chevron-down"},
    {u"ryx.chevron.left", "chevron-left"},
    {u"ryx.chevron.left.fill", "chevron-left"},
    {u"ryx.chevron.right", "chevron-right"},
    {u"ryx.chevron.right.fill", "chevron-right"},
    {u"ryx.chevron.triangle.right.fill", "caret-right-fill"},
    {u"ryx.chevron.up.down", "chevron-expand"},
    {u"ryx.chevron.up.fill", "chevron-up"},
    {u"ryx.chip.fill", "cpu-fill"},
    {u"ryx.circle", "circle"},
    {u"ryx.circle.dot", "record-circle"},
    {u"ryx.circle.fill", "circle-fill"},
    {u"ryx.circle.half", "circle-half"},
    {u"ryx.circle.half.inset", "circle-half"},
    {u"ryx.circle.half.inset.fill", "circle-half"},
    {u"ryx.clapperboard.fill", "film"},
    {u"ryx.clipboard.fill", "clipboard-fill"},
    {u"ryx.cloche.fill", "cup-hot-fill"},
    {u"ryx.clock", "clock"},
    {u"ryx.clock.fill", "clock-fill"},
    {u"ryx.cloud.fill", "cloud-fill"},
    {u"ryx.cloud.rain.fill", "cloud-rain-fill"},
    {u"ryx.cloud.sun.fill", "cloud-sun-fill"},
    {u"ryx.cocktail.fill", "cup-straw"},
    {u"ryx.code.fill", "code-slash"},
    {u"ryx.coffee.fill", "cup-hot-fill"},
    {u"ryx.coins.fill", "coin"},
    {u"ryx.columns.fill", "layout-three-columns"},
    {u"ryx.command", "command"},
    {u"ryx.compass.fill", "compass-fill"},
    {u"ryx.contacts.fill", "person-lines-fill"},
    {u"ryx.cookie.fill", "record-circle"},
    {u"ryx.copy.fill", "files"},
    {u"ryx.creditcard.fill", "credit-card-fill"},
    {u"ryx.crown.fill", "award-fill"},
    {u"ryx.cube.fill", "box-fill"},
    {u"ryx.cursor.click.fill", "hand-index-thumb-fill"},
    {u"ryx.desk.lamp.fill", "lamp-fill"},
    {u"ryx.desktop.fill", "display-fill"},
    {u"ryx.diamond.fill", "diamond-fill"},
    {u"ryx.dice.fill", "dice-5-fill"},
    {u"ryx.dino.fill", "bug-fill"},
    {u"ryx.disco.ball.fill", "globe2"},
    {u"ryx.divider", "dash-lg"},
    {u"ryx.divider.fill", "dash-lg"},
    {u"ryx.doc.text", "file-text"},
    {u"ryx.doc.text.fill", "file-text-fill"},
    {u"ryx.dollar.fill", "currency-dollar"},
    {u"ryx.donut.fill", "record-circle"},
    {u"ryx.door.fill", "door-closed-fill"},
    {u"ryx.drop.fill", "droplet-fill"},
    {u"ryx.dumbbell.fill", "activity"},
    {u"ryx.earbuds.fill", "earbuds"},
    {u"ryx.egg.fill", "egg-fill"},
    {u"ryx.ellipsis", "three-dots"},
    {u"ryx.ellipsis.circle", "three-dots"},
    {u"ryx.ellipsis.fill", "three-dots"},
    {u"ryx.eraser.fill", "eraser-fill"},
    {u"ryx.euro.fill", "currency-euro"},
    {u"ryx.exclamationmark.triangle.fill", "exclamation-triangle-fill"},
    {u"ryx.eye.fill", "eye-fill"},
    {u"ryx.face.mask.fill", "mask"},
    {u"ryx.fingerprint.fill", "fingerprint"},
    {u"ryx.fist.bump.fill", "hand-thumbs-up-fill"},
    {u"ryx.flag", "flag"},
    {u"ryx.flag.checkered.fill", "flag-fill"},
    {u"ryx.flag.fill", "flag-fill"},
    {u"ryx.flame.fill", "fire"},
    {u"ryx.flashcards.fill", "collection-fill"},
    {u"ryx.flask.fill", "eyedropper"},
    {u"ryx.flower.fill", "flower1"},
    {u"ryx.folder.fill", "folder-fill"},
    {u"ryx.footsteps.fill", "activity"},
    {u"ryx.fork.knife.fill", "egg-fried"},
    {u"ryx.fridge.fill", "door-closed-fill"},
    {u"ryx.frog.fill", "bug"},
    {u"ryx.galaxy.fill", "stars"},
    {u"ryx.gamecontroller.fill", "controller"},
    {u"ryx.gauge", "speedometer2"},
    {u"ryx.gauge.fill", "speedometer2"},
    {u"ryx.gear.fill", "gear-fill"},
    {u"ryx.gearshape.fill", "gear-fill"},
    {u"ryx.gearshape.sliders.fill", "sliders"},
    {u"ryx.ghost.fill", "snapchat"},
    {u"ryx.gift.card.fill", "credit-card-2-front-fill"},
    {u"ryx.gift.fill", "gift-fill"},
    {u"ryx.glass.water.fill", "cup-fill"},
    {u"ryx.globe.fill", "globe-americas"},
    {u"ryx.gold.bars.fill", "bricks"},
    {u"ryx.golf.fill", "flag-fill"},
    {u"ryx.graduationcap.fill", "mortarboard-fill"},
    {u"ryx.grid", "grid-3x3-gap"},
    {u"ryx.hammer.fill", "hammer"},
    {u"ryx.hand.coin.fill", "cash-coin"},
    {u"ryx.hand.heart.fill", "heart-half"},
    {u"ryx.hand.raised.fill", "hand-index-fill"},
    {u"ryx.handshake.fill", "people-fill"},
    {u"ryx.hard.hat.fill", "cone-striped"},
    {u"ryx.hashtag.fill", "hash"},
    {u"ryx.heading1.fill", "type-h1"},
    {u"ryx.heading2.fill", "type-h2"},
    {u"ryx.heading3.fill", "type-h3"},
    {u"ryx.headphones.fill", "headphones"},
    {u"ryx.heart.dollar.fill", "piggy-bank-fill"},
    {u"ryx.heart.fill", "heart-fill"},
    {u"ryx.heart.pulse.fill", "heart-pulse-fill"},
    {u"ryx.highlighter.fill", "brush-fill"},
    {u"ryx.hockey.fill", "record-fill"},
    {u"ryx.hourglass.fill", "hourglass-split"},
    {u"ryx.house.fill", "house-fill"},
    {u"ryx.ice.cream.fill", "balloon"},
    {u"ryx.id.card.fill", "person-vcard-fill"},
    {u"ryx.image", "image"},
    {u"ryx.image.compact.fill", "image-fill"},
    {u"ryx.image.fill", "image-fill"},
    {u"ryx.image.large.fill", "image-alt"},
    {u"ryx.inbox.fill", "inbox-fill"},
    {u"ryx.invitation.fill", "envelope-open-heart-fill"},
    {u"ryx.italic.fill", "type-italic"},
    {u"ryx.joystick.fill", "joystick"},
    {u"ryx.kanban.fill", "kanban-fill"},
    {u"ryx.key.fill", "key-fill"},
    {u"ryx.keyboard.fill", "keyboard-fill"},
    {u"ryx.laptop.fill", "laptop-fill"},
    {u"ryx.laurel.fill", "award-fill"},
    {u"ryx.lifebuoy.fill", "life-preserver"},
    {u"ryx.lightbulb.fill", "lightbulb-fill"},
    {u"ryx.link", "link"},
    {u"ryx.link.fill", "link-45deg"},
    {u"ryx.list.bullet.fill", "list-ul"},
    {u"ryx.list.fill", "list-task"},
    {u"ryx.list.number.fill", "list-ol"},
    {u"ryx.lock.fill", "lock-fill"},
    {u"ryx.logo.fill", "bookmark-check-fill"},
    {u"ryx.logout", "box-arrow-right"},
    {u"ryx.logout.fill", "box-arrow-right"},
    {u"ryx.magic.lamp.fill", "lamp-fill"},
    {u"ryx.magic.wand.fill", "magic"},
    {u"ryx.magnifyingglass", "search"},
    {u"ryx.magnifyingglass.fill", "search"},
    {u"ryx.magnifyingglass.minus", "zoom-out"},
    {u"ryx.mail.fill", "envelope-fill"},
    {u"ryx.mailbox.fill", "mailbox"},
    {u"ryx.map.fill", "map-fill"},
    {u"ryx.mappin", "geo-alt"},
    {u"ryx.mappin.fill", "geo-alt-fill"},
    {u"ryx.medal.fill", "award-fill"},
    {u"ryx.medical.cross.fill", "hospital-fill"},
    {u"ryx.megaphone.fill", "megaphone-fill"},
    {u"ryx.menubar.fill", "menu-app-fill"},
    {u"ryx.microphone.fill", "mic-fill"},
    {u"ryx.mirror.fill", "circle-half"},
    {u"ryx.money.bag.fill", "cash-stack"},
    {u"ryx.moon.fill", "moon-fill"},
    {u"ryx.music.fill", "music-note-beamed"},
    {u"ryx.network.fill", "diagram-3-fill"},
    {u"ryx.notebook", "journal"},
    {u"ryx.notebook.fill", "journal-text"},
    {u"ryx.owl.fill", "eye-fill"},
    {u"ryx.paint.bucket.fill", "paint-bucket"},
    {u"ryx.paintbrush.fill", "brush-fill"},
    {u"ryx.palette.fill", "palette-fill"},
    {u"ryx.pan.fill", "egg-fried"},
    {u"ryx.pancakes.fill", "stack"},
    {u"ryx.paperclip", "paperclip"},
    {u"ryx.paperclip.fill", "paperclip"},
    {u"ryx.paperplane.fill", "send-fill"},
    {u"ryx.parachute.fill", "umbrella-fill"},
    {u"ryx.parasol.fill", "umbrella-fill"},
    {u"ryx.party.popper.fill", "balloon-heart-fill"},
    {u"ryx.passport.fill", "person-badge-fill"},
    {u"ryx.pause.fill", "pause-fill"},
    {u"ryx.paw.fill", "piggy-bank-fill"},
    {u"ryx.pdf", "file-earmark-pdf"},
    {u"ryx.pdf.fill", "file-earmark-pdf-fill"},
    {u"ryx.peace.fill", "peace-fill"},
    {u"ryx.pen.fill", "pen-fill"},
    {u"ryx.pencil.fill", "pencil-fill"},
    {u"ryx.percent.circle.fill", "percent"},
    {u"ryx.phone.fill", "phone-fill"},
    {u"ryx.piano.fill", "music-note-list"},
    {u"ryx.piggy.bank.fill", "piggy-bank-fill"},
    {u"ryx.pill.fill", "capsule"},
    {u"ryx.pizza.fill", "pie-chart-fill"},
    {u"ryx.planet.fill", "globe2"},
    {u"ryx.plant.fill", "flower3"},
    {u"ryx.play.fill", "play-fill"},
    {u"ryx.play.rectangle.fill", "play-btn-fill"},
    {u"ryx.playlist.fill", "music-note-list"},
    {u"ryx.plug.fill", "plug-fill"},
    {u"ryx.plugins.fill", "plugin"},
    {u"ryx.plus", "plus"},
    {u"ryx.plus.circle.fill", "plus-circle-fill"},
    {u"ryx.plus.fill", "plus-lg"},
    {u"ryx.podcast.fill", "broadcast"},
    {u"ryx.podium.fill", "bar-chart-steps"},
    {u"ryx.popcorn.fill", "film"},
    {u"ryx.presentation.fill", "easel-fill"},
    {u"ryx.printer.fill", "printer-fill"},
    {u"ryx.pumpkin.fill", "egg-fill"},
    {u"ryx.puzzle.fill", "puzzle-fill"},
    {u"ryx.questionmark.circle", "question-circle"},
    {u"ryx.questionmark.circle.fill", "question-circle-fill"},
    {u"ryx.quote.fill", "quote"},
    {u"ryx.radio.fill", "boombox-fill"},
    {u"ryx.rainbow.fill", "rainbow"},
    {u"ryx.receipt.fill", "receipt"},
    {u"ryx.receipt.percent.fill", "receipt-cutoff"},
    {u"ryx.rectangle.compact.fill", "dash-square-fill"},
    {u"ryx.rectangle.fill", "aspect-ratio-fill"},
    {u"ryx.rectangle.split.fill", "layout-split"},
    {u"ryx.rectangle.topbar.fill", "layout-text-window-reverse"},
    {u"ryx.repeat.fill", "repeat"},
    {u"ryx.robot.fill", "robot"},
    {u"ryx.rocket.fill", "rocket-fill"},
    {u"ryx.rocking.horse.fill", "balloon-fill"},
    {u"ryx.rose.fill", "flower2"},
    {u"ryx.route.fill", "signpost-split-fill"},
    {u"ryx.rugby.fill", "egg-fill"},
    {u"ryx.ruler.fill", "rulers"},
    {u"ryx.safe.fill", "safe-fill"},
    {u"ryx.sailboat.fill", "water"},
    {u"ryx.school.fill", "building-fill"},
    {u"ryx.scissors.fill", "scissors"},
    {u"ryx.scooter.fill", "scooter"},
    {u"ryx.scroll.fill", "file-earmark-text-fill"},
    {u"ryx.section.fill", "collection-fill"},
    {u"ryx.server.fill", "server"},
    {u"ryx.share", "share"},
    {u"ryx.share.fill", "share-fill"},
    {u"ryx.shield.fill", "shield-fill"},
    {u"ryx.ship.fill", "water"},
    {u"ryx.shovel.fill", "minecart"},
    {u"ryx.sidebar", "layout-sidebar"},
    {u"ryx.signature.fill", "vector-pen"},
    {u"ryx.signpost.fill", "signpost-fill"},
    {u"ryx.siren.fill", "exclamation-octagon-fill"},
    {u"ryx.slider.horizontal.2.bars", "sliders2"},
    {u"ryx.smartwatch.fill", "smartwatch"},
    {u"ryx.smiley.fill", "emoji-smile-fill"},
    {u"ryx.snowflake.fill", "snow"},
    {u"ryx.soccer.fill", "dribbble"},
    {u"ryx.sofa.fill", "house-heart-fill"},
    {u"ryx.solar.panel.fill", "sun"},
    {u"ryx.sparkle.fill", "magic"},
    {u"ryx.sparkles.fill", "stars"},
    {u"ryx.spreadsheet", "table"},
    {u"ryx.spreadsheet.fill", "table"},
    {u"ryx.square.fill", "square-fill"},
    {u"ryx.square.grid.fill", "grid-fill"},
    {u"ryx.square.overlap.fill", "intersect"},
    {u"ryx.square.pencil.fill", "pencil-square"},
    {u"ryx.square.split.fill", "layout-split"},
    {u"ryx.stack.fill", "stack"},
    {u"ryx.stack.small.fill", "stack"},
    {u"ryx.stamp.fill", "postage-fill"},
    {u"ryx.star.fill", "star-fill"},
    {u"ryx.steak.fill", "egg-fried"},
    {u"ryx.steering.wheel.fill", "life-preserver"},
    {u"ryx.stethoscope.fill", "heart-pulse-fill"},
    {u"ryx.stop.circle.fill", "stop-circle-fill"},
    {u"ryx.stopwatch.fill", "stopwatch-fill"},
    {u"ryx.store.fill", "shop"},
    {u"ryx.strategy.fill", "signpost-2-fill"},
    {u"ryx.strawberry.fill", "apple"},
    {u"ryx.strikethrough.fill", "type-strikethrough"},
    {u"ryx.suitcase.fill", "briefcase-fill"},
    {u"ryx.sun.fill", "sun-fill"},
    {u"ryx.sun.horizon.fill", "sunset-fill"},
    {u"ryx.sunrise.fill", "sunrise-fill"},
    {u"ryx.surfing.fill", "water"},
    {u"ryx.sushi.fill", "egg-fried"},
    {u"ryx.swatch.fill", "palette2"},
    {u"ryx.sword.fill", "slash-lg"},
    {u"ryx.syringe.fill", "eyedropper"},
    {u"ryx.tag.fill", "tag-fill"},
    {u"ryx.target.fill", "bullseye"},
    {u"ryx.taxi.fill", "taxi-front-fill"},
    {u"ryx.teacher.fill", "person-workspace"},
    {u"ryx.teddybear.fill", "emoji-heart-eyes-fill"},
    {u"ryx.telescope.fill", "binoculars-fill"},
    {u"ryx.tennis.fill", "dribbble"},
    {u"ryx.terminal.fill", "terminal-fill"},
    {u"ryx.text.fill", "fonts"},
    {u"ryx.text.sparkle", "magic"},
    {u"ryx.textformat.fill", "type"},
    {u"ryx.thermometer.fill", "thermometer-half"},
    {u"ryx.thought.bubble.fill", "chat-dots-fill"},
    {u"ryx.thumbs.up.fill", "hand-thumbs-up-fill"},
    {u"ryx.thumbtack.fill", "pin-fill"},
    {u"ryx.ticket.fill", "ticket-fill"},
    {u"ryx.toilet.paper.fill", "badge-wc-fill"},
    {u"ryx.toolbox.fill", "tools"},
    {u"ryx.traffic.cone.fill", "cone-striped"},
    {u"ryx.train.fill", "train-front-fill"},
    {u"ryx.translate.fill", "translate"},
    {u"ryx.trash", "trash"},
    {u"ryx.trash.fill", "trash-fill"},
    {u"ryx.tray.full.fill", "inbox-fill"},
    {u"ryx.treasure.chest.fill", "safe2-fill"},
    {u"ryx.tree.fill", "tree-fill"},
    {u"ryx.trophy.fill", "trophy-fill"},
    {u"ryx.truck.fill", "truck-front-fill"},
    {u"ryx.tshirt.fill", "bag-heart-fill"},
    {u"ryx.tv.fill", "tv-fill"},
    {u"ryx.ufo.fill", "rocket-takeoff-fill"},
    {u"ryx.underline.fill", "type-underline"},
    {u"ryx.unicorn.fill", "stars"},
    {u"ryx.upload", "upload"},
    {u"ryx.user.add", "person-plus"},
    {u"ryx.user.add.fill", "person-plus-fill"},
    {u"ryx.user.fill", "person-fill"},
    {u"ryx.users", "people"},
    {u"ryx.users.fill", "people-fill"},
    {u"ryx.video", "camera-video"},
    {u"ryx.video.fill", "camera-video-fill"},
    {u"ryx.viewfinder", "bounding-box"},
    {u"ryx.volleyball.fill", "dribbble"},
    {u"ryx.wallet.fill", "wallet-fill"},
    {u"ryx.washing.machine.fill", "circle-square"},
    {u"ryx.waveform", "soundwave"},
    {u"ryx.waveform.fill", "soundwave"},
    {u"ryx.webcam.fill", "webcam-fill"},
    {u"ryx.wheat.fill", "tree"},
    {u"ryx.wheelchair.fill", "universal-access"},
    {u"ryx.wifi.fill", "wifi"},
    {u"ryx.wifi.slash.fill", "wifi-off"},
    {u"ryx.wind.turbine.fill", "wind"},
    {u"ryx.window", "window"},
    {u"ryx.window.fill", "window-fullscreen"},
    {u"ryx.wrench.fill", "wrench-adjustable"},
    {u"ryx.writing.tools.fill", "pencil-square"},
    {u"ryx.xmark", "x"},
    {u"ryx.xmark.circle", "x-circle"},
    {u"ryx.xmark.circle.fill", "x-circle-fill"},
    {u"ryx.xmark.fill", "x-lg"},
};

const SymbolFile systemSymbols[] = {
    {u"desktopcomputer", "display"},
    {u"ipad", "tablet"},
    {u"iphone", "phone"},
    {u"macbook", "laptop"},
    {u"macmini.fill", "pc-horizontal"},
    {u"macpro.gen3.fill", "pc-display"},
    {u"macstudio.fill", "pc"},
};

const SymbolFile logos[] = {
    {u"ChatGPTDotLogo", "record-circle-fill"},
    {u"ClaudeDuetLogo", "people-fill"},
    {u"ClaudeLogo", "asterisk"},
    {u"CursorLogo", "cursor-fill"},
    {u"FacetimeMarkLogo", "person-video2"},
    {u"GeminiLogo", "stars"},
    {u"GmailLogo", "envelope-fill"},
    {u"GoogleCalendarLogo", "calendar-date-fill"},
    {u"GoogleLogo", "google"},
    {u"GoogleMeetMarkLogo", "camera-video-fill"},
    {u"GrokBotLogo", "robot"},
    {u"GrokLogo", "slash-circle"},
    {u"HarkLogo", "ear-fill"},
    {u"KimiLogo", "moon-stars-fill"},
    {u"MicrosoftTeamsMarkLogo", "microsoft-teams"},
    {u"MiniMaxLogo", "activity"},
    {u"MuseLogo", "lightbulb-fill"},
    {u"OpenAILogo", "chat-dots-fill"},
    {u"ZoomMarkLogo", "camera-video"},
};

using Table = QHash<QString, QString>;

template<std::size_t N>
Table makeTable(const SymbolFile (&entries)[N])
{
    Table table;
    table.reserve(qsizetype(N));
    for (const SymbolFile &entry : entries)
        table.insert(QString::fromUtf16(entry.name), QString::fromLatin1(entry.file));
    return table;
}

const Table &table(SymbolImages::Catalogue catalogue)
{
    static const Table symbolTable = makeTable(appSymbols);
    static const Table systemTable = makeTable(systemSymbols);
    static const Table logoTable = makeTable(logos);
    switch (catalogue) {
    case SymbolImages::Catalogue::symbol:
        return symbolTable;
    case SymbolImages::Catalogue::systemSymbol:
        return systemTable;
    case SymbolImages::Catalogue::logo:
        break;
    }
    return logoTable;
}

void ensureResources()
{
    static const bool initialised = [] {
        initSymbolResources();
        return true;
    }();
    Q_UNUSED(initialised);
}

} // namespace

std::optional<SymbolImages::Catalogue> SymbolImages::catalogue(Icon::Kind kind)
{
    switch (kind) {
    case Icon::Kind::symbol:
        return Catalogue::symbol;
    case Icon::Kind::systemSymbol:
        return Catalogue::systemSymbol;
    case Icon::Kind::logo:
        return Catalogue::logo;
    default:
        break;
    }
    return std::nullopt;
}

QStringList SymbolImages::names(Catalogue catalogue)
{
    QStringList names = table(catalogue).keys();
    names.sort();
    return names;
}

std::optional<QString> SymbolImages::resourcePath(Catalogue catalogue, QStringView name)
{
    ensureResources();
    const Table &entries = table(catalogue);
    const auto it = entries.constFind(name.toString());
    if (it == entries.constEnd())
        return std::nullopt;
    return QStringLiteral(":/symbols/%1.svg").arg(*it);
}

std::expected<QImage, SymbolImageError> SymbolImages::image(Catalogue catalogue, QStringView name, QSize size,
                                                            const QColor &tint)
{
    if (size.width() <= 0 || size.height() <= 0)
        return std::unexpected(SymbolImageError{SymbolImageError::Code::emptySize,
                                                QStringLiteral("A picture needs a width and a height.")});
    const std::optional<QString> path = resourcePath(catalogue, name);
    if (!path)
        return std::unexpected(SymbolImageError{SymbolImageError::Code::unknownName,
                                                QStringLiteral("No picture is named \"%1\".").arg(name)});
    QSvgRenderer renderer(*path);
    if (!renderer.isValid())
        return std::unexpected(SymbolImageError{SymbolImageError::Code::unreadable,
                                                QStringLiteral("The picture of \"%1\" cannot be read.").arg(name)});
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSizeF drawn = renderer.viewBoxF().size();
    if (drawn.isEmpty())
        drawn = QSizeF(size);
    drawn.scale(QSizeF(size), Qt::KeepAspectRatio);
    const QRectF target(QPointF((size.width() - drawn.width()) / 2.0, (size.height() - drawn.height()) / 2.0), drawn);
    renderer.render(&painter, target);
    if (tint.isValid()) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
    }
    painter.end();
    return image;
}

QIcon SymbolImages::icon(Catalogue catalogue, QStringView name, const QColor &tint)
{
    const std::optional<QString> path = resourcePath(catalogue, name);
    if (!path)
        return QIcon();
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128}) {
        if (auto rendered = image(catalogue, name, QSize(side, side), tint))
            icon.addPixmap(QPixmap::fromImage(*rendered));
    }
    return icon;
}

QIcon SymbolImages::icon(const Icon &icon, const QColor &tint)
{
    const std::optional<Catalogue> from = catalogue(icon.kind());
    if (!from)
        return QIcon();
    return SymbolImages::icon(*from, icon.text(), tint);
}

} // namespace Vostrel
