<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="ru_RU">
<context>
    <name>MainTimerStateConnectEeg</name>
    <message>
        <source>Идет подключение к ЭЭГ</source>
        <translation>Verbindung zum EEG wird hergestellt</translation>
    </message>
    <message>
        <source>ЭЭГ недоступно!</source>
        <translation>EEG nicht verfügbar!</translation>
    </message>
</context>
<context>
    <name>MainTimerStateContactsRead</name>
    <message>
        <source>Загрузка информации с сервера...</source>
        <translation>Daten werden vom Server geladen...</translation>
    </message>
    <message>
        <source>Блокнот</source>
        <translation>Notizbuch</translation>
    </message>
    <message>
        <source>Идет подключение к ЭЭГ</source>
        <translation>Verbindung zum EEG wird hergestellt</translation>
    </message>
    <message>
        <source>Не могу получить список контактов.
Проверьте соединение и перезапустите программу.</source>
        <translation>Die Kontaktliste kann nicht geladen werden.
Prüfen Sie die Verbindung und starten Sie das Programm neu.</translation>
    </message>
    <message>
        <source>Не могу получить список чатов.
Проверьте соединение и перезапустите программу.</source>
        <translation>Die Chatliste kann nicht geladen werden.
Prüfen Sie die Verbindung und starten Sie das Programm neu.</translation>
    </message>
    <message>
        <source>Не могу получить информацию о сообщениях.
Проверьте соединение и перезапустите программу.</source>
        <translation>Die Nachrichteninformationen können nicht geladen werden.
Prüfen Sie die Verbindung und starten Sie das Programm neu.</translation>
    </message>
    <message>
        <source>Не могу получить информацию о новостных каналах.
Проверьте соединение и перезапустите программу.</source>
        <translation>Die Newskanäle können nicht geladen werden.
Prüfen Sie die Verbindung und starten Sie das Programm neu.</translation>
    </message>
</context>
<context>
    <name>MainTimerStateWaitDialog</name>
    <message>
        <source>СТАРТ ЧЕРЕЗ %i</source>
        <translation>START IN %i</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Сенновара</source>
        <translation>Sennovara</translation>
    </message>
    <message>
        <source>ЭЭГ недоступно!</source>
        <translation>EEG nicht verfügbar!</translation>
    </message>
    <message>
        <source>Отсутствует соединение с веб-сервисом!</source>
        <translation>Keine Verbindung zum Webdienst!</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;green&quot;&gt;Соединение с веб-сервисом восстановлено!&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;green&quot;&gt;Verbindung zum Webdienst wiederhergestellt!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Не пройдена калибровка!</source>
        <translation>Kalibrierung nicht durchgeführt!</translation>
    </message>
    <message>
        <source>СТАРТ</source>
        <translation>START</translation>
    </message>
    <message>
        <source>Идет подключение к ЭЭГ</source>
        <translation>Verbindung zum EEG wird hergestellt</translation>
    </message>
    <message>
        <source>Отсутствует связь с сервером</source>
        <translation>Keine Verbindung zum Server</translation>
    </message>
    <message>
        <source>Неверный логин/пароль для связи с сервером</source>
        <translation>Falscher Benutzername oder falsches Passwort für den Server</translation>
    </message>
    <message>
        <source>Следующие контакты отошли: </source>
        <translation>Diese Elektroden haben sich gelöst: </translation>
    </message>
    <message>
        <source>РЕКОРДЫ ПО ХОДАМ</source>
        <translation>REKORDE NACH ZÜGEN</translation>
    </message>
    <message>
        <source>РЕКОРДЫ ПО ВРЕМЕНИ</source>
        <translation>REKORDE NACH ZEIT</translation>
    </message>
    <message>
        <source>Количество непрочитанных сообщений: </source>
        <translation>Ungelesene Nachrichten: </translation>
    </message>
    <message>
        <source>Написать</source>
        <translation>Schreiben</translation>
    </message>
    <message>
        <source>Окно
контактов</source>
        <translation>Kontakte</translation>
    </message>
    <message>
        <source>Главный
экран</source>
        <translation>Haupt-
bildschirm</translation>
    </message>
    <message>
        <source>На
главный
экран</source>
        <translation>Zum
Haupt-
bildschirm</translation>
    </message>
    <message>
        <source>К списку
чатов</source>
        <translation>Zur
Chatliste</translation>
    </message>
    <message>
        <source>Выбрать
заметку</source>
        <translation>Notiz
wählen</translation>
    </message>
    <message>
        <source>Сохранить
заметку</source>
        <translation>Notiz
speichern</translation>
    </message>
    <message>
        <source>Сохранить
все
заметки</source>
        <translation>Alle
Notizen
speichern</translation>
    </message>
    <message>
        <source>Новая
заметка</source>
        <translation>Neue
Notiz</translation>
    </message>
    <message>
        <source>Новостные
ленты</source>
        <translation>Nachrichten-
kanäle</translation>
    </message>
</context>
<context>
    <name>MainWindowProceed</name>
    <message>
        <source>Пользовательский экран не найден</source>
        <translation>Eigener Bildschirm nicht gefunden</translation>
    </message>
    <message>
        <source>Список контактов пуст</source>
        <translation>Die Kontaktliste ist leer</translation>
    </message>
    <message>
        <source>Хочу пить</source>
        <translation>Ich habe Durst</translation>
    </message>
    <message>
        <source>Хочу есть</source>
        <translation>Ich habe Hunger</translation>
    </message>
    <message>
        <source>Хочу в туалет</source>
        <translation>Ich muss auf die Toilette</translation>
    </message>
    <message>
        <source>Список новостных лент пуст</source>
        <translation>Die Liste der Newsfeeds ist leer</translation>
    </message>
</context>
<context>
    <name>MainWindowProceedAbstract</name>
    <message>
        <source>ПРИВЕТ!</source>
        <translation>HALLO!</translation>
    </message>
    <message>
        <source>КАК ДЕЛА?</source>
        <translation>WIE GEHT&apos;S?</translation>
    </message>
    <message>
        <source>ОТЛИЧНО</source>
        <translation>SUPER</translation>
    </message>
    <message>
        <source>ПОКА</source>
        <translation>TSCHÜSS</translation>
    </message>
</context>
<context>
    <name>MemoryGameResultWindowProceed</name>
    <message>
        <source>:</source>
        <translation>:</translation>
    </message>
    <message>
        <source>ВЫ МОЛОДЕЦ</source>
        <translation>GUT GEMACHT</translation>
    </message>
    <message>
        <source>ОТЛИЧНО</source>
        <translation>AUSGEZEICHNET</translation>
    </message>
    <message>
        <source>ВЫ УМНИЦА</source>
        <translation>SEHR KLUG</translation>
    </message>
    <message>
        <source>ТАК ДЕРЖАТЬ</source>
        <translation>WEITER SO</translation>
    </message>
</context>
<context>
    <name>memoryresultwindow</name>
    <message>
        <source>ЗАКРЫТЬ</source>
        <translation>SCHLIESSEN</translation>
    </message>
</context>
<context>
    <name>StartWindowProceed</name>
    <message>
        <source>Тревога!!!</source>
        <translation>Alarm!!!</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>РАЗБЛОКИРОВАТЬ</source>
        <translation>ENTSPERREN</translation>
    </message>
    <message>
        <source>ПРОДОЛЖИТЬ ОТДЫХ</source>
        <translation>WEITER AUSRUHEN</translation>
    </message>
    <message>
        <source>Для выхода из режима отдыха нажмите на кнопку &quot;РАЗБЛОКИРОВАТЬ&quot;.</source>
        <translation>Um den Ruhemodus zu verlassen, wählen Sie die Schaltfläche &quot;ENTSPERREN&quot;.</translation>
    </message>
    <message>
        <source>ПРОДОЛЖИТЬ РАБОТУ</source>
        <translation>WEITERARBEITEN</translation>
    </message>
    <message>
        <source>ОТМЕНА</source>
        <translation>ABBRECHEN</translation>
    </message>
    <message>
        <source>Для выхода из режима отдыха нажмите на кнопку &quot;ПРОДОЛЖИТЬ РАБОТУ&quot;.
Для продолжения отдыха нажмите на кнопку &quot;ОТМЕНА&quot;</source>
        <translation>Um den Ruhemodus zu verlassen, wählen Sie die Schaltfläche &quot;WEITERARBEITEN&quot;.
Um weiter auszuruhen, wählen Sie die Schaltfläche &quot;ABBRECHEN&quot;</translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>У меня болит голова!</source>
        <translation>Ich habe Kopfschmerzen!</translation>
    </message>
    <message>
        <source>У меня болит горло!</source>
        <translation>Mein Hals tut weh!</translation>
    </message>
    <message>
        <source>У меня болит грудь!</source>
        <translation>Meine Brust tut weh!</translation>
    </message>
    <message>
        <source>У меня болит живот!</source>
        <translation>Mein Bauch tut weh!</translation>
    </message>
    <message>
        <source>У меня болит левое плечо!</source>
        <translation>Meine linke Schulter tut weh!</translation>
    </message>
    <message>
        <source>У меня болит левая рука!</source>
        <translation>Mein linker Arm tut weh!</translation>
    </message>
    <message>
        <source>У меня болит левая кисть!</source>
        <translation>Meine linke Hand tut weh!</translation>
    </message>
    <message>
        <source>У меня болит левая нога!</source>
        <translation>Mein linkes Bein tut weh!</translation>
    </message>
    <message>
        <source>У меня болит левая голень!</source>
        <translation>Mein linkes Schienbein tut weh!</translation>
    </message>
    <message>
        <source>У меня болит левая ступня!</source>
        <translation>Mein linker Fuß tut weh!</translation>
    </message>
    <message>
        <source>У меня болит правое плечо!</source>
        <translation>Meine rechte Schulter tut weh!</translation>
    </message>
    <message>
        <source>У меня болит правая рука!</source>
        <translation>Mein rechter Arm tut weh!</translation>
    </message>
    <message>
        <source>У меня болит правая кисть!</source>
        <translation>Meine rechte Hand tut weh!</translation>
    </message>
    <message>
        <source>У меня болит правая нога!</source>
        <translation>Mein rechtes Bein tut weh!</translation>
    </message>
    <message>
        <source>У меня болит правая голень!</source>
        <translation>Mein rechtes Schienbein tut weh!</translation>
    </message>
    <message>
        <source>У меня болит правая ступня!</source>
        <translation>Mein rechter Fuß tut weh!</translation>
    </message>
    <message>
        <source>Список заметок пуст!</source>
        <translation>Die Notizliste ist leer!</translation>
    </message>
    <message>
        <source>Заметка не выбрана!</source>
        <translation>Keine Notiz ausgewählt!</translation>
    </message>
    <message>
        <source>Заметка сохранена в файл: %1</source>
        <translation>Notiz in der Datei gespeichert: %1</translation>
    </message>
    <message>
        <source>Все заметки сохранены в файл: %1</source>
        <translation>Alle Notizen in der Datei gespeichert: %1</translation>
    </message>
    <message>
        <source>Не удалось сохранить заметку в файл</source>
        <translation>Die Notiz konnte nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Не удалось сохранить заметки в файл</source>
        <translation>Die Notizen konnten nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Тревога!!!</source>
        <translation>Alarm!!!</translation>
    </message>
</context>
<context>
    <name>ContactsWindowProceed</name>
    <message>
        <source>Выберите другого пользователя</source>
        <translation>Wählen Sie einen anderen Benutzer</translation>
    </message>
</context>
<context>
    <name>NewsWindowProceed</name>
    <message>
        <source>Эта новостная лента работает в демо-режиме</source>
        <translation>Dieser Nachrichtenkanal läuft im Demomodus</translation>
    </message>
</context>
<context>
    <name>NewsFeedWindowProceed</name>
    <message>
        <source>Тест. Работает в режиме эмуляции сервиса!</source>
        <translation>Test. Läuft mit emuliertem Dienst!</translation>
    </message>
    <message>
        <source>Новостей со ссылками нет</source>
        <translation>Keine Nachrichten mit Links</translation>
    </message>
    <message>
        <source>Тревога!!!</source>
        <translation>Alarm!!!</translation>
    </message>
</context>
<context>
    <name>ViewMessagesWindowProceed</name>
    <message>
        <source>Тревога!!!</source>
        <translation>Alarm!!!</translation>
    </message>
</context>
<context>
    <name>BaseChatWindowProceed</name>
    <message>
        <source>Я</source>
        <translation>Ich</translation>
    </message>
    <message>
        <source>&lt;b&gt;(%1) Я:&lt;/b&gt; Тест. Работает в режиме эмуляции сервиса! {smile1} {smile2} {smile3}</source>
        <translation>&lt;b&gt;(%1) Ich:&lt;/b&gt; Test. Der Server wird emuliert! {smile1} {smile2} {smile3}</translation>
    </message>
    <message>
        <source>Я: %1</source>
        <translation>Ich: %1</translation>
    </message>
    <message>
        <source>Введите сообщение для сохранения</source>
        <translation>Geben Sie eine Nachricht zum Speichern ein</translation>
    </message>
    <message>
        <source>Сообщение уже есть в заметках!</source>
        <translation>Die Nachricht ist schon in den Notizen!</translation>
    </message>
    <message>
        <source>Сообщение добавлено в заметки!</source>
        <translation>Die Nachricht wurde zu den Notizen hinzugefügt!</translation>
    </message>
</context>
<context>
    <name>ChatNotesWindowProceed</name>
    <message>
        <source>Истории сообщений с блокнотом не существует.</source>
        <translation>Der Notizblock hat keinen Nachrichtenverlauf.</translation>
    </message>
    <message>
        <source>Нельзя отправлять сообщения из блокнота</source>
        <translation>Aus dem Notizblock können keine Nachrichten gesendet werden</translation>
    </message>
</context>
</TS>
