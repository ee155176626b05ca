<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>MainTimerStateConnectEeg</name>
    <message>
        <source>Идет подключение к ЭЭГ</source>
        <translation>Connecting to the EEG</translation>
    </message>
    <message>
        <source>ЭЭГ недоступно!</source>
        <translation>EEG unavailable!</translation>
    </message>
</context>
<context>
    <name>MainTimerStateContactsRead</name>
    <message>
        <source>Загрузка информации с сервера...</source>
        <translation>Loading data from the server...</translation>
    </message>
    <message>
        <source>Блокнот</source>
        <translation>Notebook</translation>
    </message>
    <message>
        <source>Идет подключение к ЭЭГ</source>
        <translation>Connecting to the EEG</translation>
    </message>
    <message>
        <source>Не могу получить список контактов.
Проверьте соединение и перезапустите программу.</source>
        <translation>Cannot get the contact list.
Check the connection and restart the program.</translation>
    </message>
    <message>
        <source>Не могу получить список чатов.
Проверьте соединение и перезапустите программу.</source>
        <translation>Cannot get the chat list.
Check the connection and restart the program.</translation>
    </message>
    <message>
        <source>Не могу получить информацию о сообщениях.
Проверьте соединение и перезапустите программу.</source>
        <translation>Cannot get the message information.
Check the connection and restart the program.</translation>
    </message>
    <message>
        <source>Не могу получить информацию о новостных каналах.
Проверьте соединение и перезапустите программу.</source>
        <translation>Cannot get the news channel information.
Check the connection and restart the program.</translation>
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
        <translation>EEG unavailable!</translation>
    </message>
    <message>
        <source>Отсутствует соединение с веб-сервисом!</source>
        <translation>No connection to the web service!</translation>
    </message>
    <message>
        <source>&lt;font color=&quot;green&quot;&gt;Соединение с веб-сервисом восстановлено!&lt;/font&gt;</source>
        <translation>&lt;font color=&quot;green&quot;&gt;Connection to the web service restored!&lt;/font&gt;</translation>
    </message>
    <message>
        <source>Не пройдена калибровка!</source>
        <translation>Calibration not done!</translation>
    </message>
    <message>
        <source>СТАРТ</source>
        <translation>START</translation>
    </message>
    <message>
        <source>Идет подключение к ЭЭГ</source>
        <translation>Connecting to the EEG</translation>
    </message>
    <message>
        <source>Отсутствует связь с сервером</source>
        <translation>No connection to the server</translation>
    </message>
    <message>
        <source>Неверный логин/пароль для связи с сервером</source>
        <translation>Wrong login or password for the server</translation>
    </message>
    <message>
        <source>Следующие контакты отошли: </source>
        <translation>These electrodes came off: </translation>
    </message>
    <message>
        <source>РЕКОРДЫ ПО ХОДАМ</source>
        <translation>RECORDS BY MOVES</translation>
    </message>
    <message>
        <source>РЕКОРДЫ ПО ВРЕМЕНИ</source>
        <translation>RECORDS BY TIME</translation>
    </message>
    <message>
        <source>Количество непрочитанных сообщений: </source>
        <translation>Unread messages: </translation>
    </message>
    <message>
        <source>Написать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Окно
контактов</source>
        <translation>Contacts</translation>
    </message>
    <message>
        <source>Главный
экран</source>
        <translation>Main
screen</translation>
    </message>
    <message>
        <source>На
главный
экран</source>
        <translation>To the
main
screen</translation>
    </message>
    <message>
        <source>К списку
чатов</source>
        <translation>To the
chat list</translation>
    </message>
    <message>
        <source>Выбрать
заметку</source>
        <translation>Choose
note</translation>
    </message>
    <message>
        <source>Сохранить
заметку</source>
        <translation>Save
note</translation>
    </message>
    <message>
        <source>Сохранить
все
заметки</source>
        <translation>Save
all
notes</translation>
    </message>
    <message>
        <source>Новая
заметка</source>
        <translation>New
note</translation>
    </message>
    <message>
        <source>Новостные
ленты</source>
        <translation>News
feeds</translation>
    </message>
</context>
<context>
    <name>MainWindowProceed</name>
    <message>
        <source>Пользовательский экран не найден</source>
        <translation>Custom screen not found</translation>
    </message>
    <message>
        <source>Список контактов пуст</source>
        <translation>The contact list is empty</translation>
    </message>
    <message>
        <source>Хочу пить</source>
        <translation>I am thirsty</translation>
    </message>
    <message>
        <source>Хочу есть</source>
        <translation>I am hungry</translation>
    </message>
    <message>
        <source>Хочу в туалет</source>
        <translation>I need the toilet</translation>
    </message>
    <message>
        <source>Список новостных лент пуст</source>
        <translation>The news feed list is empty</translation>
    </message>
</context>
<context>
    <name>MainWindowProceedAbstract</name>
    <message>
        <source>ПРИВЕТ!</source>
        <translation>HELLO!</translation>
    </message>
    <message>
        <source>КАК ДЕЛА?</source>
        <translation>HOW ARE YOU?</translation>
    </message>
    <message>
        <source>ОТЛИЧНО</source>
        <translation>GREAT</translation>
    </message>
    <message>
        <source>ПОКА</source>
        <translation>BYE</translation>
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
        <translation>WELL DONE</translation>
    </message>
    <message>
        <source>ОТЛИЧНО</source>
        <translation>EXCELLENT</translation>
    </message>
    <message>
        <source>ВЫ УМНИЦА</source>
        <translation>YOU ARE SMART</translation>
    </message>
    <message>
        <source>ТАК ДЕРЖАТЬ</source>
        <translation>KEEP IT UP</translation>
    </message>
</context>
<context>
    <name>memoryresultwindow</name>
    <message>
        <source>ЗАКРЫТЬ</source>
        <translation>CLOSE</translation>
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
        <translation>UNLOCK</translation>
    </message>
    <message>
        <source>ПРОДОЛЖИТЬ ОТДЫХ</source>
        <translation>KEEP RESTING</translation>
    </message>
    <message>
        <source>Для выхода из режима отдыха нажмите на кнопку &quot;РАЗБЛОКИРОВАТЬ&quot;.</source>
        <translation>To leave the rest mode, choose the &quot;UNLOCK&quot; button.</translation>
    </message>
    <message>
        <source>ПРОДОЛЖИТЬ РАБОТУ</source>
        <translation>CONTINUE WORKING</translation>
    </message>
    <message>
        <source>ОТМЕНА</source>
        <translation>CANCEL</translation>
    </message>
    <message>
        <source>Для выхода из режима отдыха нажмите на кнопку &quot;ПРОДОЛЖИТЬ РАБОТУ&quot;.
Для продолжения отдыха нажмите на кнопку &quot;ОТМЕНА&quot;</source>
        <translation>To leave the rest mode, choose the &quot;CONTINUE WORKING&quot; button.
To keep resting, choose the &quot;CANCEL&quot; button</translation>
    </message>
</context>
<context>
    <name>QWidget</name>
    <message>
        <source>У меня болит голова!</source>
        <translation>I have a headache!</translation>
    </message>
    <message>
        <source>У меня болит горло!</source>
        <translation>My throat hurts!</translation>
    </message>
    <message>
        <source>У меня болит грудь!</source>
        <translation>My chest hurts!</translation>
    </message>
    <message>
        <source>У меня болит живот!</source>
        <translation>My stomach hurts!</translation>
    </message>
    <message>
        <source>У меня болит левое плечо!</source>
        <translation>My left shoulder hurts!</translation>
    </message>
    <message>
        <source>У меня болит левая рука!</source>
        <translation>My left arm hurts!</translation>
    </message>
    <message>
        <source>У меня болит левая кисть!</source>
        <translation>My left hand hurts!</translation>
    </message>
    <message>
        <source>У меня болит левая нога!</source>
        <translation>My left leg hurts!</translation>
    </message>
    <message>
        <source>У меня болит левая голень!</source>
        <translation>My left shin hurts!</translation>
    </message>
    <message>
        <source>У меня болит левая ступня!</source>
        <translation>My left foot hurts!</translation>
    </message>
    <message>
        <source>У меня болит правое плечо!</source>
        <translation>My right shoulder hurts!</translation>
    </message>
    <message>
        <source>У меня болит правая рука!</source>
        <translation>My right arm hurts!</translation>
    </message>
    <message>
        <source>У меня болит правая кисть!</source>
        <translation>My right hand hurts!</translation>
    </message>
    <message>
        <source>У меня болит правая нога!</source>
        <translation>My right leg hurts!</translation>
    </message>
    <message>
        <source>У меня болит правая голень!</source>
        <translation>My right shin hurts!</translation>
    </message>
    <message>
        <source>У меня болит правая ступня!</source>
        <translation>My right foot hurts!</translation>
    </message>
    <message>
        <source>Список заметок пуст!</source>
        <translation>The note list is empty!</translation>
    </message>
    <message>
        <source>Заметка не выбрана!</source>
        <translation>No note selected!</translation>
    </message>
    <message>
        <source>Заметка сохранена в файл: %1</source>
        <translation>Note saved to the file: %1</translation>
    </message>
    <message>
        <source>Все заметки сохранены в файл: %1</source>
        <translation>All notes saved to the file: %1</translation>
    </message>
    <message>
        <source>Не удалось сохранить заметку в файл</source>
        <translation>The note could not be saved to a file</translation>
    </message>
    <message>
        <source>Не удалось сохранить заметки в файл</source>
        <translation>The notes could not be saved to a file</translation>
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
        <translation>Choose another user</translation>
    </message>
</context>
<context>
    <name>NewsWindowProceed</name>
    <message>
        <source>Эта новостная лента работает в демо-режиме</source>
        <translation>This news feed runs in demo mode</translation>
    </message>
</context>
<context>
    <name>NewsFeedWindowProceed</name>
    <message>
        <source>Тест. Работает в режиме эмуляции сервиса!</source>
        <translation>Test. Running with the service emulated!</translation>
    </message>
    <message>
        <source>Новостей со ссылками нет</source>
        <translation>No news with links</translation>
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
        <translation>Me</translation>
    </message>
    <message>
        <source>&lt;b&gt;(%1) Я:&lt;/b&gt; Тест. Работает в режиме эмуляции сервиса! {smile1} {smile2} {smile3}</source>
        <translation>&lt;b&gt;(%1) Me:&lt;/b&gt; Test. Running with the server emulated! {smile1} {smile2} {smile3}</translation>
    </message>
    <message>
        <source>Я: %1</source>
        <translation>Me: %1</translation>
    </message>
    <message>
        <source>Введите сообщение для сохранения</source>
        <translation>Type a message to save</translation>
    </message>
    <message>
        <source>Сообщение уже есть в заметках!</source>
        <translation>The message is already in the notes!</translation>
    </message>
    <message>
        <source>Сообщение добавлено в заметки!</source>
        <translation>The message was added to the notes!</translation>
    </message>
</context>
<context>
    <name>ChatNotesWindowProceed</name>
    <message>
        <source>Истории сообщений с блокнотом не существует.</source>
        <translation>The notebook has no message history.</translation>
    </message>
    <message>
        <source>Нельзя отправлять сообщения из блокнота</source>
        <translation>Messages cannot be sent from the notebook</translation>
    </message>
</context>
</TS>
